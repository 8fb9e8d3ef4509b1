#pragma once
// A scripted configuration exchange behind the setup link: this test program defines the
// link's operations itself (in place of local play's), reading and writing the exchange the
// link's `sync` points at. A null `sync` still behaves as local play.
#include <array>
#include <cstdint>

#include "app/screens/net_setup_link.h"

namespace zephon::game::testing {

struct FakeExchange {
    bool header = false;  // has_setup
    bool settled = false;
    bool in_map_select = false;
    bool lost = false;
    int pumps = 0;
    int map_select_after_pumps = -1;  // the host moves on after this many pumps
    int lost_after_pumps = -1;
    int sends = 0;
    std::array<std::int32_t, 10> sent_kinds{};
    std::array<std::int32_t, 10> sent_teams{};
    // What a guest reads every frame once `header` is set.
    std::array<std::int32_t, 10> host_kinds{};
    std::array<std::int32_t, 10> host_devices{};
    std::array<std::int32_t, 10> host_teams{};
    bool host_team_play = false;

    net::MatchConfigSync* as_sync() { return reinterpret_cast<net::MatchConfigSync*>(this); }
};

}  // namespace zephon::game::testing
