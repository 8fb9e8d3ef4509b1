// The setup link over a host's and a guest's configuration exchange on an in-process pair:
// the host's starting seat table, the seat kinds and teams both ways, the level choice, the
// bounds of what is sent, and the all-zero link of local play. Also the waiting line.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/screens/waiting_spinner.h"
#include "net/match_config_sync.h"
#include "netplay/net_setup_link.h"
#include "tests/net_support/link_net.h"

namespace zephon::game {
namespace {

using Seats = std::array<std::int32_t, 10>;

// A host on seat 0 and a guest with the given local seats, one exchange each.
struct SetupPair {
    explicit SetupPair(std::uint16_t guest_seats = 0x002)
        : host_sync(&net.endpoint(0), true, 0x001, 0x001 | guest_seats, 30000),
          guest_sync(&net.endpoint(1), false, guest_seats, 0x001 | guest_seats, 30000),
          host_exchange(host_sync, 0x001, guest_seats),
          guest_exchange(guest_sync, guest_seats, 0x001),
          host{&host_exchange, 0x001, guest_seats, true},
          guest{&guest_exchange, guest_seats, 0x001, false} {}
    // The host's latest header travels to the guest.
    void deliver() {
        now += 300;
        net.set_now(now);
        host_sync.step(now);
        guest_sync.step(now);
    }
    struct Table {
        Seats kinds{}, devices{}, teams{};
        bool team_play = false;
        SeatTableView view() {
            return SeatTableView{kinds.data(), devices.data(), teams.data(), &team_play};
        }
    };

    net::testing::LinkNet net{2, 7};
    std::int64_t now = 1000;
    net::MatchConfigSync host_sync;
    net::MatchConfigSync guest_sync;
    SyncSetupExchange host_exchange;
    SyncSetupExchange guest_exchange;
    NetSetupLink host;
    NetSetupLink guest;
};

TEST(SetupLink, HostStartingSeatTable) {
    Seats kinds{9, 9, 1, 1, 2, 3, 4, 0, 0, 0};
    Seats devices{5, 5, 6, 7, 1, 1, 0, 0, 0, 0};
    seat_kinds_from_masks(0x001, 0x002, kinds.data(), devices.data());
    EXPECT_EQ(kinds, (Seats{2, 4, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(devices, (Seats{0, 0, 6, 7, 0, 0, 0, 0, 0, 0}));

    kinds = {};
    devices = {};
    net::MatchConfigSync sync(nullptr, true, 0x00A, 0x00B, 30000);
    SyncSetupExchange exchange(sync, 0x00A, 0x001);
    NetSetupLink{&exchange, 0x00A, 0x001, true}.seed_seats(kinds.data(), devices.data());
    EXPECT_EQ(kinds, (Seats{4, 2, 0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(devices, (Seats{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(SetupLink, SeatKindsAndTeamsTravelBothWays) {
    SetupPair pair;
    EXPECT_FALSE(pair.guest.has_setup());
    SetupPair::Table host_table;
    host_table.kinds = {2, 4, 1, 3, 0, 7, 0, 0, 0, 0};
    host_table.devices = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    host_table.teams = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    host_table.team_play = true;
    const std::string no_name;
    pair.host.send_seats(host_table.view(), MapChoice{-1, &no_name, 0});
    EXPECT_EQ(pair.host_sync.header.seat_kind,
              (std::array<std::uint8_t, 10>{1, 3, 2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pair.host_sync.header.seat_team,
              (std::array<std::uint8_t, 10>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    pair.deliver();
    ASSERT_TRUE(pair.guest.has_setup());
    EXPECT_FALSE(pair.guest.in_map_select());

    SetupPair::Table guest_table;
    guest_table.kinds = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    pair.guest.read_seats(guest_table.view());
    EXPECT_EQ(guest_table.kinds, (Seats{4, 2, 1, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(guest_table.devices, (Seats{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(guest_table.teams, (Seats{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(guest_table.team_play);

    // Team play with every team 0 sets no flag: the guest reads team play off.
    host_table.teams = {};
    pair.host.send_seats(host_table.view(), MapChoice{-1, &no_name, 0});
    pair.deliver();
    pair.guest.read_seats(guest_table.view());
    EXPECT_FALSE(guest_table.team_play);

    // A guest with two local seats counts its keyboards in seat order; kinds above 3 (only
    // a header from elsewhere can hold them) leave the seat alone.
    SetupPair::Table two;
    two.kinds[4] = 1;
    two.devices[4] = 8;
    net::MatchConfigSync sync(nullptr, false, 0x006, 0x007, 30000);
    sync.header_valid = true;
    sync.header.seat_kind = {1, 1, 3, 0, 9, 0, 0, 0, 0, 0};
    SyncSetupExchange exchange(sync, 0x006, 0x001);
    NetSetupLink{&exchange, 0x006, 0x001, false}.read_seats(two.view());
    EXPECT_EQ(two.kinds, (Seats{4, 2, 2, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(two.devices, (Seats{0, 0, 1, 0, 8, 0, 0, 0, 0, 0}));
}

TEST(SetupLink, LevelChoiceAndItsBounds) {
    SetupPair pair;
    // Before any seat table the choice travels with every seat off.
    const std::string long_name(40, 'N');
    pair.host.send_map_choice(MapChoice{-1, &long_name, -3});
    EXPECT_EQ(pair.host_sync.header.level, 255);
    EXPECT_EQ(pair.host_sync.header.wins, 0);
    EXPECT_EQ(pair.host_sync.header.name, std::string(32, 'N'));
    EXPECT_EQ(pair.host_sync.header.seat_kind, (std::array<std::uint8_t, 10>{}));

    // With a seat table the choice keeps it; the guest follows into the level select.
    SetupPair::Table table;
    table.kinds = {2, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string no_name;
    pair.host.send_seats(table.view(), MapChoice{-1, &no_name, 0});
    const std::string level_name = "LEVEL\x01 \xC3\xA9SEVEN";
    pair.host.send_map_choice(MapChoice{7, &level_name, 3});
    EXPECT_EQ(pair.host_sync.header.seat_kind[1], 3);
    pair.deliver();
    EXPECT_TRUE(pair.guest.in_map_select());
    std::int32_t level = 0, wins = 5;
    std::string name = "before";
    pair.guest.read_map_choice(11, MapChoiceTargets{&level, &wins, &name});
    EXPECT_EQ(level, 7);
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(name, "LEVEL SEVEN");
    pair.guest.read_map_choice(5, MapChoiceTargets{&level, &wins, &name});  // 7 of 5 levels
    EXPECT_EQ(level, -1);

    // Level 255 reads as random; wins 0 and an empty name leave the targets.
    pair.host.send_map_choice(MapChoice{-1, &no_name, 0});
    pair.deliver();
    level = 4;
    pair.guest.read_map_choice(11, MapChoiceTargets{&level, &wins, &name});
    EXPECT_EQ(level, -1);
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(name, "LEVEL SEVEN");

    // Publishing does nothing on a guest.
    const std::uint32_t generation = pair.guest_sync.generation();
    pair.guest.send_map_choice(MapChoice{2, &no_name, 2});
    pair.guest.send_seats(table.view(), MapChoice{-1, &no_name, 0});
    EXPECT_EQ(pair.guest_sync.generation(), generation);
}

TEST(SetupLink, AllZeroLinkIsLocalPlay) {
    NetSetupLink link;
    link.pump();
    EXPECT_FALSE(link.lost());
    EXPECT_FALSE(link.settled());
    EXPECT_FALSE(link.has_setup());
    EXPECT_FALSE(link.in_map_select());
    SetupPair::Table table;
    table.kinds = {2, 1, 3, 0, 0, 0, 0, 0, 0, 0};
    const SetupPair::Table before = table;
    const std::string name = "x";
    link.send_seats(table.view(), MapChoice{1, &name, 1});
    link.send_map_choice(MapChoice{1, &name, 1});
    link.read_seats(table.view());
    link.seed_seats(table.kinds.data(), table.devices.data());
    std::int32_t level = 3, wins = 4;
    std::string level_name = "kept";
    link.read_map_choice(11, MapChoiceTargets{&level, &wins, &level_name});
    EXPECT_EQ(table.kinds, before.kinds);
    EXPECT_EQ(table.devices, before.devices);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(wins, 4);
    EXPECT_EQ(level_name, "kept");
}

TEST(WaitingSpinner, TemplateAndStepOrder) {
    EXPECT_EQ(fill_char_template("Waiting %c", '/'), "Waiting /");
    EXPECT_EQ(fill_char_template("%c and %c", '-'), "- and %c");
    EXPECT_EQ(fill_char_template("100%d then %c", '-'), "100%d then %c");
    EXPECT_EQ(fill_char_template("ends in %", '-'), "ends in %");
    EXPECT_EQ(fill_char_template("none", '-'), "none");
    std::uint32_t counter = 0;
    std::string shown;
    for (int i = 0; i < 5; ++i) {
        shown += spinner_char(counter);
        draw_waiting_spinner(ScreenContext{}, &counter);
    }
    EXPECT_EQ(shown, "/-\\|/");
    EXPECT_EQ(counter, 5u);
}

}  // namespace
}  // namespace zephon::game
