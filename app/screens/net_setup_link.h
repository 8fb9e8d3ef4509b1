#pragma once
// The setup screens' view of a network setup: the one configuration exchange of the match
// (the host publishes its tables, guests follow them). The netplay front end implements the
// exchange; the application library does not link netplay, so the screens reach it through
// the interface below, and a link without an exchange is local play: it does nothing and
// answers false, so the setup screens work the same way with and without a network.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "app/chat_overlay.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct SeatTableView {
    std::int32_t* kinds = nullptr;  // ten each
    std::int32_t* devices = nullptr;
    std::int32_t* teams = nullptr;
    bool* team_play = nullptr;
};

struct MapChoice {
    std::int32_t level = -1;  // -1: none or random
    const std::string* name = nullptr;
    std::int32_t wins = 0;  // 0 while not chosen
};

struct MapChoiceTargets {
    std::int32_t* level = nullptr;
    std::int32_t* wins = nullptr;
    std::string* name = nullptr;
};

// The configuration exchange behind a networked setup, as the setup screens drive it. Every
// operation defaults to what local play does (nothing; every query false), so a scripted
// exchange overrides only what it scripts.
class SetupExchange {
public:
    virtual ~SetupExchange() = default;

    virtual void pump() {}
    virtual bool lost() const { return false; }
    virtual bool settled() const { return false; }
    virtual bool has_setup() const { return false; }
    virtual bool in_map_select() const { return false; }
    virtual void seed_seats(std::int32_t* /*kinds*/, std::int32_t* /*devices*/) const {}
    virtual void send_seats(const SeatTableView& /*seats*/, const MapChoice& /*choice*/) {}
    virtual void send_map_choice(const MapChoice& /*choice*/) {}
    virtual void read_seats(const SeatTableView& /*seats*/) const {}
    virtual void read_map_choice(int /*level_count*/, const MapChoiceTargets& /*targets*/) const {}
};

// Copied by value into every setup screen; the exchange is owned by the network setup.
struct NetSetupLink {
    SetupExchange* exchange = nullptr;  // none in local play
    std::uint16_t local_seats = 0;      // this machine's players
    std::uint16_t other_seats = 0;      // every other machine's players
    bool is_host = false;

    // Steps the exchange; once per frame on every screen that holds the link.
    void pump();
    bool lost() const;
    bool settled() const;
    bool has_setup() const;
    // The host's header carries a wins count: it has moved on to the level select.
    bool in_map_select() const;
    // The host's starting seat table from the seat masks.
    void seed_seats(std::int32_t* kinds, std::int32_t* devices) const;
    // Host only: publish the seat table (the player setup) or the level choice.
    void send_seats(const SeatTableView& seats, const MapChoice& choice);
    void send_map_choice(const MapChoice& choice);
    // Guest only: the host's tables into the local ones.
    void read_seats(const SeatTableView& seats) const;
    void read_map_choice(int level_count, const MapChoiceTargets& targets) const;
};

}  // namespace zephon::game
