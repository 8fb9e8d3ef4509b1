#pragma once
// The network side of the setup link (the setup screens see it through the exchange
// interface in app/screens/net_setup_link.h): the configuration sync as the setup screens'
// exchange, the seat-kind translation between the local seat tables and the round header,
// and the host's starting seat table.
#include <cstdint>

#include "app/screens/net_setup_link.h"

namespace zephon::net {
class MatchConfigSync;
}

namespace zephon::game {

// The match's configuration sync behind the setup screens: the host publishes its seat table
// and level choice as the round header, guests follow it.
class SyncSetupExchange final : public SetupExchange {
public:
    SyncSetupExchange(net::MatchConfigSync& sync, std::uint16_t local_seats,
                      std::uint16_t other_seats)
        : sync_(sync), local_seats_(local_seats), other_seats_(other_seats) {}

    void pump() override;
    bool lost() const override;
    bool settled() const override;
    bool has_setup() const override;
    bool in_map_select() const override;
    void seed_seats(std::int32_t* kinds, std::int32_t* devices) const override;
    void send_seats(const SeatTableView& seats, const MapChoice& choice) override;
    void send_map_choice(const MapChoice& choice) override;
    void read_seats(const SeatTableView& seats) const override;
    void read_map_choice(int level_count, const MapChoiceTargets& targets) const override;

private:
    net::MatchConfigSync& sync_;
    std::uint16_t local_seats_;
    std::uint16_t other_seats_;
};

// Local seat kinds: 0 off, 1 computer, 2 keyboard, 3 gamepad, 4 a player on another machine.
inline constexpr std::int32_t kSeatOff = 0;
inline constexpr std::int32_t kSeatComputer = 1;
inline constexpr std::int32_t kSeatKeyboard = 2;
inline constexpr std::int32_t kSeatGamepad = 3;
inline constexpr std::int32_t kSeatRemote = 4;

// The header's kind of a local kind (only its low byte counts): 0 off, 1 a human on the
// host's machine, 2 computer, 3 a human on another machine.
std::uint8_t header_seat_kind(std::int32_t local_kind);

// The host's own players take the keyboard layouts in seat order, other machines' seats
// show as remote, computer players set up before stay, and every other seat is cleared.
void seat_kinds_from_masks(std::uint16_t local_seats, std::uint16_t other_seats,
                           std::int32_t kinds[10], std::int32_t devices[10]);

}  // namespace zephon::game
