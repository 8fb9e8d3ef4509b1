#pragma once
// The player setup's view of a network setup: the one configuration exchange of the match
// (host publishes its tables, guests follow them) and the chat shown over the setup pages.
// The netplay front end defines the operations; the application carries local-play
// definitions in which an all-zero link does nothing and answers false, so that the setup
// screens work the same way with and without a network.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "app/chat_overlay.h"
#include "presentation/screen_context.h"

namespace zephon::net {
class MatchConfigSync;
}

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

// Copied by value into every setup screen; the exchange is owned by the network setup.
struct NetSetupLink {
    net::MatchConfigSync* sync = nullptr;
    std::uint16_t local_seats = 0;  // this machine's players
    std::uint16_t other_seats = 0;  // every other machine's players
    bool is_host = false;

    void pump();
    bool lost() const;
    bool settled() const;
    bool has_setup() const;
    bool in_map_select() const;
    void send_seats(const SeatTableView& seats, const MapChoice& choice);
    void read_seats(const SeatTableView& seats);
};

// The line that waits for the host, turning one step per call.
void draw_waiting_spinner(const ScreenContext& context, std::uint32_t* counter);

}  // namespace zephon::game
