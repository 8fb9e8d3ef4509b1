#include "net/path_prober.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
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
    // Every datagram `from` has sent here so far, in order: a marker that it sends after
    // them comes last, so nothing is left out however late the machine delivers.
    std::vector<Bytes> datagrams_from(Socket& from) {
        const Bytes marker = {'e', 'n', 'd'};
        from.send(*this, marker);
        std::vector<Bytes> got;
        test::eventually([&] {
            Bytes data;
            while (udp.receive_from(data, nullptr, nullptr)) {
                if (data == marker) return true;
                got.push_back(data);
            }
            return false;
        });
        return got;
    }
    // The probes among them, as (token, reply) pairs.
    std::vector<ProbeMessage> probes_from(Socket& from) {
        std::vector<ProbeMessage> got;
        for (const Bytes& data : datagrams_from(from)) {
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

TEST(PathProber, TwoGuestsReachEachOther) {
    Socket a;
    Socket b;
    PathProber from_a(&a.udp, {b.address()}, 0xA, 5000);
    PathProber from_b(&b.udp, {HostPort{"no.such.host.invalid", 1}, a.address()}, 0xB, 5000);
    // The clock stands still: the first probes are answered however long the loaded machine
    // takes to deliver them.
    test::eventually([&] {
        from_a.step(0);
        from_b.step(0);
        return from_a.state() != kProbing && from_b.state() != kProbing;
    });
    ASSERT_EQ(from_a.state(), kProbeDone);
    ASSERT_EQ(from_b.state(), kProbeDone);
    EXPECT_EQ(from_a.reached(), b.address());
    EXPECT_EQ(from_b.results(),
              (std::vector<ProbeResult>{{-1, "127.0.0.1", a.port, from_b.rtt_ms()}}));
    // Both sockets now have the other as their peer.
    const Bytes marker = {42};
    a.udp.send(marker.data(), marker.size());
    Bytes got;
    EXPECT_TRUE(test::eventually([&] { return b.udp.receive(got); }));
    EXPECT_EQ(got, marker);
}

TEST(PathProber, GuestTakesTheFirstAnswerWithItsTokenFromAnyAddress) {
    Socket guest;
    Socket candidate;
    Socket elsewhere;
    PathProber prober(&guest.udp, {candidate.address()}, 0x1234, 5000);
    prober.step(0);
    EXPECT_EQ(candidate.probes_from(guest), (std::vector<ProbeMessage>{{0x1234, false}}));

    // Another token is ignored; a probe with any token is answered to its sender. The probe
    // goes last: once its answer is back, the steps have taken the others.
    elsewhere.send(guest, encode_probe(0x9999, 1));
    elsewhere.send(guest, "not a probe");
    elsewhere.send(guest, encode_probe(0x7777, 0));
    std::vector<ProbeMessage> answers;
    ASSERT_TRUE(test::eventually([&] {
        prober.step(40);
        answers = elsewhere.probes_from(guest);
        return !answers.empty();
    }));
    EXPECT_EQ(prober.state(), kProbing);
    EXPECT_EQ(answers, (std::vector<ProbeMessage>{{0x7777, true}}));

    elsewhere.send(guest, encode_probe(0x1234, 1));
    test::eventually([&] {
        prober.step(70);
        return prober.state() != kProbing;
    });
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
    for (Socket& peer : peers) {
        EXPECT_EQ(peer.probes_from(hub), (std::vector<ProbeMessage>{{0xF0, false}}));
    }

    // A reply before its sender was heard probing does not count, even with the own token:
    // peer 0's reply waits ahead of its probe.
    peers[0].send(hub, encode_probe(0xF0, 1));
    for (int i = 0; i < 3; ++i) peers[i].send(hub, encode_probe(0x100u + i, 0));
    std::vector<ProbeMessage> answers[3];
    ASSERT_TRUE(test::eventually([&] {
        prober.step(10);
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            for (const ProbeMessage& m : peers[i].probes_from(hub)) answers[i].push_back(m);
            all = all && !answers[i].empty();
        }
        return all;
    }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answers[i], (std::vector<ProbeMessage>{{0x100u + i, true}}));
    }

    // Each reply is followed by a probe: once that is answered, the reply has been taken at
    // its time (the last reply completes the prober, which then answers nothing more).
    const std::int64_t answer_at[3] = {30, 150, 80};
    for (int i : {0, 2, 1}) {
        EXPECT_EQ(prober.state(), kProbing);
        peers[i].send(hub, encode_probe(0xF0, 1));
        peers[i].send(hub, encode_probe(0x100u + i, 0));
        ASSERT_TRUE(test::eventually([&] {
            prober.step(answer_at[i]);
            return prober.state() != kProbing || !peers[i].probes_from(hub).empty();
        }));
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
        if (!silent.probes_from(guest).empty()) sent_at.push_back(now);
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
        EXPECT_EQ(target.probes_from(own).size(), 6u);  // the batches at 0, 200, ..., 1000 ms
        EXPECT_EQ(other.probes_from(own).size(), row.other_probes);
    }
}

// A flood waiting on the socket is taken a bounded burst per step: the answer behind it
// arrives a few steps later, and no step is held up by the whole flood. The flood is of
// other sides' probes, so that what each step takes shows in the answers it sends.
TEST(PathProber, OneStepTakesABoundedBurst) {
    constexpr std::size_t kBurst = UdpTransport::kReceiveBurst;
    Socket guest;
    Socket flood;
    PathProber prober(&guest.udp, {flood.address()}, 0x77, 60000);
    prober.step(0);
    ASSERT_EQ(flood.probes_from(guest).size(), 1u);
    // One socket sends them all, so that the answer waits behind the whole flood.
    for (std::uint32_t i = 0; i < 3 * kBurst; ++i) flood.send(guest, encode_probe(0x1000 + i, 0));
    flood.send(guest, encode_probe(0x77, 1));
    std::vector<std::size_t> answered;
    ASSERT_TRUE(test::eventually([&] {
        prober.step(10);
        answered.push_back(flood.probes_from(guest).size());
        return prober.state() != kProbing;
    }));
    EXPECT_EQ(prober.state(), kProbeDone);
    EXPECT_LE(*std::max_element(answered.begin(), answered.end()), kBurst);
    EXPECT_EQ(std::accumulate(answered.begin(), answered.end(), std::size_t{0}), 3 * kBurst);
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
        for (const Bytes& probe : server.datagrams_from(client_socket)) {
            EXPECT_EQ(std::string(probe.begin(), probe.end()), encode_stun_probe("n1"));
            sent_at.push_back(now);
        }
    };
    step(0);
    server.send(client_socket, reply("n2", "127.0.0.1:5"));
    server.send(client_socket, reply("n1", "127.0.0.1"));
    server.send(client_socket, reply("N1", "127.0.0.1:5"));
    stranger.send(client_socket, reply("n1", "6.6.6.6:6"));
    step(100);
    step(250);
    EXPECT_EQ(client.state(), kProbing);
    EXPECT_EQ(client.result_text(), "");
    server.send(client_socket, reply("n1", "127.0.0.1:00042"));
    test::eventually([&] {
        step(300);
        return client.state() != kProbing;
    });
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
