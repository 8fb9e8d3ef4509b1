#pragma once
// A scripted configuration exchange behind the setup link: it counts what the screens ask and
// answers from its fields. A link without an exchange still behaves as local play.
#include <array>
#include <cstdint>

#include "app/screens/net_setup_link.h"

namespace zephon::game::testing {

struct FakeExchange final : SetupExchange {
    bool header = false;  // has_setup
    bool is_settled = false;
    bool is_in_map_select = false;
    bool is_lost = false;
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

    void pump() override;
    bool lost() const override { return is_lost; }
    bool settled() const override { return is_settled; }
    bool has_setup() const override { return header; }
    bool in_map_select() const override { return is_in_map_select; }
    void send_seats(const SeatTableView& seats, const MapChoice& choice) override;
    void read_seats(const SeatTableView& seats) const override;
};

}  // namespace zephon::game::testing
