#pragma once
// One lobby flow over a scripted server and a loopback socket, with helpers that put it
// into a lobby the way the server's answers would.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "net/lobby_flow.h"
#include "tests/net_flow/scripted_server.h"

namespace zephon::net::testing {

inline LobbyConfig flow_config(std::uint16_t probe_port = 9) {
    LobbyConfig config;
    config.matchmaker_url = "ws://127.0.0.1:1/ws";
    config.probe_host = "127.0.0.1";
    config.probe_port = probe_port;
    config.player_name = "ANNA";
    config.build_hash = 0x00C0FFEE;
    return config;
}

inline nlohmann::json roster_entry(int seat, bool host, const std::string& name = "P") {
    return {{"seat", seat},
            {"name", name},
            {"ready", false},
            {"is_host", host},
            {"rtt_to_host_ms", -1}};
}

struct FlowUnderTest {
    explicit FlowUnderTest(std::uint16_t probe_port = 9) {
        EXPECT_TRUE(udp.open(0));
        flow = std::make_unique<LobbyFlow>(flow_config(probe_port), &udp, &server);
    }

    void step() { flow->step(now); }

    // Creates a lobby and takes the server's answer: seat 0, the host.
    void host_lobby(int seat = 0) {
        server.connected = true;
        flow->create("ROOM", false, 4);
        step();
        server.push({{"type", "LobbyCreated"},
                     {"code", "ABCD"},
                     {"lobby_id", "L1"},
                     {"host_token", "T1"},
                     {"your_seat", seat}});
        step();
    }

    // Joins and takes the server's answer with a roster of `seats` seats, seat 0 hosting.
    void join_lobby(int seat, int seats = 2) {
        server.connected = true;
        flow->join("ABCD");
        step();
        nlohmann::json roster = nlohmann::json::array();
        for (int s = 0; s < seats; ++s) roster.push_back(roster_entry(s, s == 0));
        server.push({{"type", "JoinAccepted"},
                     {"lobby_id", "L1"},
                     {"your_seat", seat},
                     {"roster", roster}});
        step();
    }

    UdpTransport udp;
    ScriptedServer server;
    std::unique_ptr<LobbyFlow> flow;
    std::int64_t now = 1000;
};

}  // namespace zephon::net::testing
