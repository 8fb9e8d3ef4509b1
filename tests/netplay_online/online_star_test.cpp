// Whole online matches of three and more programs: one hosts a public lobby for all of
// them, the others join by code, and the match runs as a star around the hub seat the
// server names (the host, or a guest). Every machine must end with the same trace and
// winners; the hub alone reports the star path. With no direct path at all a star cannot
// fall back to the relay: the room says so and no match starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/netplay_online/online_support.h"
#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/match_trace.h"

namespace zephon::test {
namespace {

// Only a guard against a hung program: every wait is on what the programs report. Under
// Wine the ten-machine case took 71 s on eight idle processors, and 201 s and 248 s on six
// while a build and a test run shared the machine.
constexpr int kRunLimitMs = 600000;
constexpr const char* kCode = "K7M2QX";

using Machines = std::vector<std::unique_ptr<GameProcess>>;

// From the main menu to a public lobby for `machines`: the host is ready at once and
// starts as soon as every machine is listed ready.
std::string host_lobby_for(int machines) {
    const std::string n = std::to_string(machines);
    std::string script = to_network_row(1) + "report screen PlayerCountMenu => ";
    for (int more = 2; more < machines; ++more) script += "key Down; now => ";
    return script + "key Return; log lobby: room lists 1 machines => key Space; " +
           "log lobby: room lists " + n + " machines, " + n + " ready => key Return; ";
}

// The host's setup: the lobby's machines hold the first seats; the two seats after them
// (when free) become computer players, the next level is picked, and one win decides the
// match. The level select takes its start key only a second after the last change, counted
// from when it handled the change: on a loaded machine its first frame alone may take most
// of a second, so the wait for the start key begins once a few frames have been shown.
std::string host_setup_for(int machines) {
    std::string script = "report player setup => key Down; ";
    if (machines + 2 <= 10) {
        for (int seat = 1; seat < machines; ++seat) script += "now => key Down; ";
        script += "now => key Right; now => key Down; now => key Right; ";
    }
    return script + kPastStartLock +
           " => key Return; report screen LevelSelect => key Right; "
           "now => key Down; now => key Left; frames 3 => key Tab; " +
           kPastStartLock + " => key Return; ";
}

std::string seat_mask_text(unsigned mask) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%03X", mask);
    return text;
}

// The environment of the i-th machine (the host is 0): a walker that bombs now and then,
// each its own way, so that rounds end by play more often than by time.
std::map<std::string, std::string> walker_env(const std::string& script, int machine) {
    auto env = match_env(script, machine == 0);
    env["ZEPHON_TEST_SEAT_INPUT"] = "walk:" + std::to_string(1000 + machine);
    return env;
}

// A stand-in with the fixed code, its candidate mode and hub seat, and one program per
// machine: the host's first (its lobby exists once the stand-in lists a member), then the
// guests, each joining by code and ready as soon as it is in the room.
struct StarSession {
    net::testing::StandinProcess standin;
    TestFolder folder{"online-star"};
    Machines machines;

    void start(int count, const std::string& hub, const std::string& candidates,
               const std::string& host_script, const std::string& guest_tail) {
        ASSERT_TRUE(standin.ready());
        ASSERT_EQ(standin.control(std::string("code fixed ") + kCode), "OK code");
        ASSERT_EQ(standin.control("hub " + hub), "OK hub");
        ASSERT_EQ(standin.control("candidates " + candidates), "OK candidates");
        for (int i = 0; i < count; ++i) {
            machines.push_back(std::make_unique<GameProcess>(
                folder.path() / (i == 0 ? std::string("host") : "guest" + std::to_string(i))));
            machines.back()->write_options({"num_to_win_match=2"});
        }
        machines[0]->start(server_args(standin), walker_env(host_script, 0), kRunLimitMs / 1000);
        ASSERT_TRUE(standin.await_members(1, [&] { return machines[0]->over(); }))
            << machines[0]->log();
        const std::string guest_script = between_rounds() + join_by_code(kCode) +
                                         "log lobby: room lists => key Space; " + guest_tail;
        for (int i = 1; i < count; ++i) {
            machines[static_cast<std::size_t>(i)]->start(
                server_args(standin), walker_env(guest_script, i), kRunLimitMs / 1000);
        }
    }

    // Every program has ended by itself with 0: the host within the run's limit, the
    // guests soon after.
    void expect_all_exit() {
        EXPECT_EQ(machines[0]->wait_exit(), 0) << machines[0]->log();
        for (std::size_t i = 1; i < machines.size(); ++i) {
            EXPECT_EQ(machines[i]->wait_exit(), 0) << machines[i]->log();
        }
    }
};

// `hub` is the stand-in's control ("host" or a seat number), `hub_seat` the seat it names.
void play_star_match(int count, const std::string& hub, int hub_seat) {
    StarSession session;
    const std::string host_script =
        between_rounds() + host_lobby_for(count) + host_setup_for(count) + kQuitAtMenu;
    session.start(count, hub, "pass", host_script, kQuitAtMenu);
    if (::testing::Test::HasFatalFailure()) return;
    session.expect_all_exit();

    // The machines' seats, whatever computer players the host added: the server's seats.
    const std::string all_seats = seat_mask_text((1u << count) - 1u);
    const std::string hub_mask = seat_mask_text(1u << hub_seat);
    int hubs = 0;
    const GameProcess& host = *session.machines[0];
    for (const auto& machine : session.machines) {
        SCOPED_TRACE(machine->folder().filename().string());
        const auto lines = machine->netdiag_lines();
        ASSERT_EQ(lines.size(), 1u) << machine->log();
        const auto f = netdiag_fields(lines[0]);
        EXPECT_EQ(f.at("end"), "match-completed") << lines[0];
        const bool is_hub = f.at("local_seats") == hub_mask;
        hubs += is_hub ? 1 : 0;
        EXPECT_EQ(f.at("path"), is_hub ? "starhub" : "direct") << lines[0];
        EXPECT_EQ(f.at("all_seats"), all_seats) << lines[0];
        EXPECT_EQ(f.count("failover"), 0u) << lines[0];
        if (machine.get() != &host) {
            EXPECT_EQ(compare_traces(read_trace(host.log()), read_trace(machine->log())), "");
            EXPECT_EQ(results_of(*machine), results_of(host));
        }
    }
    EXPECT_EQ(hubs, 1);
    EXPECT_FALSE(results_of(host).empty()) << host.log();

    const nlohmann::json record = received(session.standin);
    EXPECT_EQ(record["visibility"], nlohmann::json::array({"public"}));
    // A star never asks for a relay.
    EXPECT_EQ(record["types"].value("AllocateRelay", 0), 0) << record.dump();
    const std::vector<std::string> secrets = issued(session.standin);
    EXPECT_GE(secrets.size(), 3u);
    for (const auto& machine : session.machines) expect_no_secrets(*machine, secrets);
}

TEST(OnlineStar, ThreeMachinesAroundTheHostPlayToTheEnd) { play_star_match(3, "host", 0); }

TEST(OnlineStar, ThreeMachinesAroundAGuestHubPlayToTheEnd) { play_star_match(3, "1", 1); }

TEST(OnlineStar, TenMachinesPlayToTheEnd) { play_star_match(10, "host", 0); }

TEST(OnlineStar, WithoutDirectPathsThreeMachinesStartNoMatch) {
    StarSession session;
    // The addresses the machines learn of each other never answer; a relay serves two
    // players only, so every room shows the failure and its player leaves.
    const std::string leave = "log lobby: room shows => key Return; " + std::string(kQuitAtMenu);
    session.start(3, "host", "silent",
                  host_lobby_for(3) + "log lobby: room shows => key Escape; " + kQuitAtMenu, leave);
    if (::testing::Test::HasFatalFailure()) return;
    session.expect_all_exit();
    for (const auto& machine : session.machines) {
        SCOPED_TRACE(machine->folder().filename().string());
        EXPECT_EQ(machine->lines_with("lobby: room shows").size(), 1u) << machine->log();
        EXPECT_EQ(
            machine->lines_with("lobby: room shows \"NO DIRECT PATH - RELAY NEEDS 2 PLAYERS\"")
                .size(),
            1u)
            << machine->log();
        EXPECT_TRUE(machine->netdiag_lines().empty());
        EXPECT_TRUE(machine->lines_with("netplay: ").empty()) << machine->log();
    }
    const nlohmann::json record = received(session.standin);
    EXPECT_EQ(record["types"].value("AllocateRelay", 0), 0) << record.dump();
}

}  // namespace
}  // namespace zephon::test
