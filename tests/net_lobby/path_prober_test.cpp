#include "net/path_prober.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/lobby_writers.h"
#include "net/peer_codec.h"
#include "net/stun_probe_client.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/support/eventually.h"

namespace zephon::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Socket {
    Socket() {
        EXPECT_TRUE(udp.open(0));
        port = udp.local_port();
    }
    HostPort address() const { return {"127.0.0.1", port}; }
    void send(const Socket& to, const Bytes& data) {
        udp.send_to("127.0.0.1", to.port, data.data(), data.size());
    }
    void send(const Socket& to, const std::string& text) {
        send(to, Bytes(text.begin(), text.end()));
    }
    // Every probe waiting, as (token, reply) pairs.
    std::vector<ProbeMessage> probes() {
        std::vector<ProbeMessage> got;
        Bytes data;
        while (udp.receive_from(data, nullptr, nullptr)) {
            PeerMessage message;
            if (decode_peer_message(data.data(), data.size(), message) &&
                message.kind == PeerMessageKind::Probe) {
                got.push_back(message.probe);
            }
        }
        return got;
    }
    UdpTransport udp;
    std::uint16_t port = 0;
};

// Loopback delivers within the sending call in practice; the pause only makes sure.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(15)); }

TEST(PathProber, TwoGuestsReachEachOther) {
    Socket a;
    Socket b;
    PathProber from_a(&a.udp, {b.address()}, 0xA, 5000);
    PathProber from_b(&b.udp, {HostPort{"no.such.host.invalid", 1}, a.address()}, 0xB, 5000);
    for (std::int64_t now = 0; now < 5000 && (from_a.state() == 0 || from_b.state() == 0);
         now += 10) {
        from_a.step(now);
        from_b.step(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(from_a.state(), kProbeDone);
    ASSERT_EQ(from_b.state(), kProbeDone);
    EXPECT_EQ(from_a.reached(), b.address());
    EXPECT_EQ(from_b.results(),
              (std::vector<ProbeResult>{{-1, "127.0.0.1", a.port, from_b.rtt_ms()}}));
    // Both sockets now have the other as their peer.
    const Bytes marker = {42};
    a.udp.send(marker.data(), marker.size());
    settle();
    Bytes got;
    EXPECT_TRUE(b.udp.receive(got));
    EXPECT_EQ(got, marker);
}

TEST(PathProber, GuestTakesTheFirstAnswerWithItsTokenFromAnyAddress) {
    Socket guest;
    Socket candidate;
    Socket elsewhere;
    PathProber prober(&guest.udp, {candidate.address()}, 0x1234, 5000);
    prober.step(0);
    settle();
    EXPECT_EQ(candidate.probes(), (std::vector<ProbeMessage>{{0x1234, false}}));

    // Another token is ignored; a probe with any token is answered to its sender.
    elsewhere.send(guest, encode_probe(0x9999, 1));
    elsewhere.send(guest, encode_probe(0x7777, 0));
    elsewhere.send(guest, "not a probe");
    settle();
    prober.step(40);
    EXPECT_EQ(prober.state(), kProbing);
    settle();
    EXPECT_EQ(elsewhere.probes(), (std::vector<ProbeMessage>{{0x7777, true}}));

    elsewhere.send(guest, encode_probe(0x1234, 1));
    settle();
    prober.step(70);
    ASSERT_EQ(prober.state(), kProbeDone);
    EXPECT_EQ(prober.reached(), elsewhere.address());
    EXPECT_EQ(prober.rtt_ms(), 70);
}

TEST(PathProber, HostCompletesWhenEveryPeerIsReachedWithTheLargestRoundTrip) {
    Socket hub;
    Socket peers[3];
    std::vector<ProbePeer> wanted;
    for (int i = 0; i < 3; ++i) {
        wanted.push_back({i + 1, 0x100u + i, {peers[i].address()}});
    }
    PathProber prober(&hub.udp, wanted, 0xF0, 5000);
    prober.step(0);
    settle();
    for (Socket& peer : peers) EXPECT_EQ(peer.probes(), (std::vector<ProbeMessage>{{0xF0, false}}));

    // A reply before its sender was heard probing does not count, even with the own token.
    peers[0].send(hub, encode_probe(0xF0, 1));
    settle();
    prober.step(5);
    for (int i = 0; i < 3; ++i) peers[i].send(hub, encode_probe(0x100u + i, 0));
    settle();
    prober.step(10);
    settle();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(peers[i].probes(), (std::vector<ProbeMessage>{{0x100u + i, true}}));
    }

    const std::int64_t answer_at[3] = {30, 150, 80};
    for (int i : {0, 2, 1}) {
        EXPECT_EQ(prober.state(), kProbing);
        peers[i].send(hub, encode_probe(0xF0, 1));
        settle();
        prober.step(answer_at[i]);
    }
    ASSERT_EQ(prober.state(), kProbeDone);
    EXPECT_EQ(prober.rtt_ms(), 150);
    EXPECT_EQ(prober.results(), (std::vector<ProbeResult>{{1, "127.0.0.1", peers[0].port, 30},
                                                          {2, "127.0.0.1", peers[1].port, 150},
                                                          {3, "127.0.0.1", peers[2].port, 80}}));
}

TEST(PathProber, ProbesEvery200MsAndFailsAtTheFirstStepAtOrAfterTheTimeout) {
    Socket guest;
    Socket silent;
    PathProber prober(&guest.udp, {silent.address()}, 7, 1000);
    std::vector<std::int64_t> sent_at;
    for (std::int64_t now = 1000; now <= 2100; now += 50) {
        prober.step(now);
        settle();
        if (!silent.probes().empty()) sent_at.push_back(now);
        if (now < 2000) {
            EXPECT_EQ(prober.state(), kProbing) << now;
        }
        if (now == 2000) {
            EXPECT_EQ(prober.state(), kProbeFailed);
        }
    }
    // The batch due at 2000 still goes out: the time-out is decided after sending and draining.
    EXPECT_EQ(sent_at, (std::vector<std::int64_t>{1000, 1200, 1400, 1600, 1800, 2000}));

    // A host with no peers never completes.
    PathProber lonely(&guest.udp, std::vector<ProbePeer>{}, 7, 100);
    lonely.step(0);
    lonely.step(99);
    EXPECT_EQ(lonely.state(), kProbing);
    lonely.step(100);
    EXPECT_EQ(lonely.state(), kProbeFailed);
}

// Candidate lists come from other machines: however often they name an address, it gets
// one probe per batch.
TEST(PathProber, EachAddressGetsOneProbePerBatch) {
    Socket own;
    Socket target;
    Socket other;
    const std::vector<HostPort> copies(1400, target.address());
    std::vector<HostPort> mixed;
    for (int i = 0; i < 700; ++i) {
        mixed.push_back(target.address());
        mixed.push_back(other.address());
    }
    struct Row {
        const char* name;
        bool hub;
        std::vector<HostPort> list;
        std::size_t other_probes;
    };
    const Row rows[] = {
        {"guest, 1400 copies of one address", false, copies, 0},
        {"guest, two addresses 700 times each", false, mixed, 6},
        {"hub, two peers naming one address 1400 times", true, copies, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PathProber prober =
            row.hub ? PathProber(&own.udp, {{1, 0x11, row.list}, {2, 0x22, row.list}}, 7, 5000)
                    : PathProber(&own.udp, row.list, 7, 5000);
        for (std::int64_t now = 0; now <= 1000; now += 50) prober.step(now);
        settle();
        EXPECT_EQ(target.probes().size(), 6u);  // the batches at 0, 200, ..., 1000 ms
        EXPECT_EQ(other.probes().size(), row.other_probes);
    }
}

// A flood waiting on the socket is taken a bounded burst per step: the answer behind it
// arrives a few steps later, and no step is held up by the whole flood.
TEST(PathProber, OneStepTakesABoundedBurst) {
    Socket guest;
    Socket target;
    Socket flood;
    PathProber prober(&guest.udp, {target.address()}, 0x77, 60000);
    prober.step(0);
    for (int i = 0; i < 3 * UdpTransport::kReceiveBurst; ++i) flood.send(guest, "junk");
    target.send(guest, encode_probe(0x77, 1));
    settle();
    int steps = 0;
    for (std::int64_t now = 10; prober.state() == kProbing && steps < 10; now += 10) {
        prober.step(now);
        ++steps;
    }
    EXPECT_EQ(prober.state(), kProbeDone);
    EXPECT_EQ(steps, 4);
}

TEST(StunProbeClient, LearnsTheAddressTheStandinSees) {
    testing::StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    Socket socket;
    StunProbeClient client(&socket.udp, standin.probe_host, standin.probe_port, "seat0-x", 2000);
    EXPECT_EQ(client.result_text(), "");
    // The clock stands still: the one probe waits for the stand-in's answer however long the
    // loaded machine makes it take (a stand-in that ended gives none).
    test::eventually([&] {
        client.step(0);
        return client.state() != kProbing || !standin.running();
    });
    ASSERT_EQ(client.state(), kProbeDone);
    EXPECT_EQ(client.result_text(), "127.0.0.1:" + std::to_string(socket.port));
}

TEST(StunProbeClient, SkipsWhatIsNotTheAwaitedReplyFromTheServer) {
    Socket client_socket;
    Socket server;
    Socket stranger;
    StunProbeClient client(&client_socket.udp, "127.0.0.1", server.port, "n1", 1000);
    const auto reply = [](const std::string& nonce, const std::string& address) {
        return R"({"type":"StunReply","nonce":")" + nonce + R"(","your_addr":")" + address +
               R"("})";
    };
    std::vector<std::int64_t> sent_at;
    const auto step = [&](std::int64_t now) {
        client.step(now);
        settle();
        Bytes probe;
        while (server.udp.receive_from(probe, nullptr, nullptr)) {
            EXPECT_EQ(std::string(probe.begin(), probe.end()), encode_stun_probe("n1"));
            sent_at.push_back(now);
        }
    };
    step(0);
    server.send(client_socket, reply("n2", "127.0.0.1:5"));
    server.send(client_socket, reply("n1", "127.0.0.1"));
    server.send(client_socket, reply("N1", "127.0.0.1:5"));
    stranger.send(client_socket, reply("n1", "6.6.6.6:6"));
    settle();
    step(100);
    step(250);
    EXPECT_EQ(client.state(), kProbing);
    EXPECT_EQ(client.result_text(), "");
    server.send(client_socket, reply("n1", "127.0.0.1:00042"));
    settle();
    step(300);
    ASSERT_EQ(client.state(), kProbeDone);
    EXPECT_EQ(client.result_text(), "127.0.0.1:42");
    EXPECT_EQ(sent_at, (std::vector<std::int64_t>{0, 250}));

    StunProbeClient timed_out(&client_socket.udp, "127.0.0.1", server.port, "n", 500);
    timed_out.step(0);
    timed_out.step(499);
    EXPECT_EQ(timed_out.state(), kProbing);
    timed_out.step(500);
    EXPECT_EQ(timed_out.state(), kProbeFailed);
    EXPECT_EQ(timed_out.result_text(), "");
}

}  // namespace
}  // namespace zephon::net
