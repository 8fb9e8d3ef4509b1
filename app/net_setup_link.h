#pragma once
// The game side of one match-configuration exchange and of the F2 chat, as the setup screens
// see them. The exchange itself lives in the netplay front end, which the application library
// does not link: the link forwards to an interface it implements (tests script one). An
// all-zero link is local play: it does nothing and answers false.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "app/chat_overlay.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct MapChoiceOut {
    int* level = nullptr;
    int* wins = nullptr;
    std::string* name = nullptr;
};

struct MapChoice {
    int level = 0;
    const std::string* name = nullptr;
    int wins = 0;
};

// What the netplay front end implements behind a link's exchange pointer.
class SetupExchange {
public:
    virtual ~SetupExchange() = default;
    virtual void pump(std::uint64_t now_ms) = 0;
    virtual bool settled() const = 0;
    virtual bool lost() const = 0;
    virtual bool in_map_select() const = 0;
    virtual void read_map_choice(int level_count, const MapChoiceOut& out) const = 0;
    // Host only; the implementation ignores it on a guest.
    virtual void send_map_choice(const MapChoice& choice) = 0;
};

struct NetSetupLink {
    SetupExchange* exchange = nullptr;
    std::uint16_t local_seats = 0;
    std::uint16_t other_seats = 0;
    bool host = false;

    void pump() const;
    bool settled() const { return exchange != nullptr && exchange->settled(); }
    bool lost() const { return exchange != nullptr && exchange->lost(); }
    bool in_map_select() const { return exchange != nullptr && exchange->in_map_select(); }
    void read_map_choice(int level_count, const MapChoiceOut& out) const {
        if (exchange != nullptr) exchange->read_map_choice(level_count, out);
    }
    void send_map_choice(const MapChoice& choice) const {
        if (exchange != nullptr) exchange->send_map_choice(choice);
    }
};

}  // namespace zephon::game
