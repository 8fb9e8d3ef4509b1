#pragma once
// Several lobby flows of one lobby in one process, each over its own scripted server and
// loopback socket, stepped on a shared virtual clock. The group plays the server's part
// for candidates: what one flow publishes reaches the others as "PeerCandidates" (or, in
// silent mode, an address that never answers in its place).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/peer_codec.h"
#include "tests/net_flow/flow_fixture.h"

namespace zephon::net::testing {

inline nlohmann::json candidates_message(int seat, const std::vector<std::string>& addrs) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : addrs) list.push_back({{"kind", "host"}, {"addr", a}});
    return {{"type", "PeerCandidates"}, {"seat", seat}, {"list", list}};
}

inline nlohmann::json start_message(std::uint32_t seed, const std::vector<int>& seats,
                                    int local_seat, int hub) {
    return {{"type", "StartMatch"},      {"seed", seed},
            {"seat_assign", seats},      {"local_seats_mask", 1 << local_seat},
            {"input_delay", 2},          {"topology", {{"hub_seat", hub}}},
            {"match_config_digest", "0"}};
}

inline std::string loopback(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

// A socket that answers path probes and nothing else (a prober on the other side that
// never moves on to its link check).
inline void answer_probes(UdpTransport& udp) {
    std::vector<std::uint8_t> datagram;
    std::string host;
    std::uint16_t port = 0;
    while (udp.receive_from(datagram, &host, &port)) {
        PeerMessage m;
        if (decode_peer_message(datagram.data(), datagram.size(), m) &&
            m.kind == PeerMessageKind::Probe && !m.probe.reply) {
            const auto reply = encode_probe(m.probe.token, 1);
            udp.send_to(host, port, reply.data(), reply.size());
        }
    }
}

class FlowGroup {
public:
    explicit FlowGroup(int flows) {
        for (int k = 0; k < flows; ++k) members_.push_back(std::make_unique<FlowUnderTest>());
        member(0).host_lobby(0);
        for (int k = 1; k < flows; ++k) member(k).join_lobby(k, flows);
        EXPECT_TRUE(silent_.open(0));
    }

    FlowUnderTest& member(int k) { return *members_[static_cast<std::size_t>(k)]; }
    LobbyFlow& flow(int k) { return *member(k).flow; }
    int size() const { return static_cast<int>(members_.size()); }
    std::uint16_t silent_port() const { return silent_.local_port(); }

    void start(std::uint32_t seed, int hub) {
        std::vector<int> seats;
        for (int k = 0; k < size(); ++k) seats.push_back(k);
        for (int k = 0; k < size(); ++k) member(k).server.push(start_message(seed, seats, k, hub));
    }

    // Hands every "Candidates" sent since the last call to the other flows.
    void forward() {
        for (int k = 0; k < size(); ++k) {
            auto& sent = member(k).server.sent;
            for (; forwarded_[k] < sent.size(); ++forwarded_[k]) {
                const auto& m = sent[forwarded_[k]];
                if (m.value("type", "") != "Candidates") continue;
                std::vector<std::string> addrs;
                for (const auto& c : m["list"]) addrs.push_back(c["addr"]);
                if (silent) addrs = {loopback(silent_.local_port())};
                for (int j = 0; j < size(); ++j) {
                    if (j != k) member(j).server.push(candidates_message(k, addrs));
                }
            }
        }
    }

    // Steps every flow every 10 ms until done() or limit_ms; true when done() held.
    bool run(const std::function<bool()>& done, std::int64_t limit_ms = 20000) {
        for (std::int64_t t = 0; t < limit_ms; t += 10) {
            for (int k = 0; k < size(); ++k) {
                member(k).now = now;
                member(k).step();
            }
            forward();
            if (done()) return true;
            now += 10;
        }
        return false;
    }

    bool all_in(std::uint8_t state) {
        for (int k = 0; k < size(); ++k) {
            if (flow(k).state != state) return false;
        }
        return true;
    }

    bool silent = false;
    std::int64_t now = 1000;

private:
    std::vector<std::unique_ptr<FlowUnderTest>> members_;
    std::vector<std::size_t> forwarded_ = std::vector<std::size_t>(10, 0);
    UdpTransport silent_;
};

}  // namespace zephon::net::testing
