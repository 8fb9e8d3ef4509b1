// The relayed link and the star hub on loopback sockets.

#include <gtest/gtest.h>

#include "net/peer_codec.h"
#include "net/relayed_transport.h"
#include "net/star_hub_transport.h"
#include "tests/net_link/loopback.h"

namespace zephon::net {
namespace {

using testing::Bytes;
using testing::eventually;
using testing::LoopbackSocket;
using testing::next_datagram;

const std::uint8_t kToken[16] = {0x00, 0x0F, 0x10, 0xAB, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFF};

Bytes frame(const std::uint8_t* token, std::uint8_t seat, const Bytes& payload) {
    Bytes f(token, token + 16);
    f.push_back(seat);
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

TEST(RelayToken, Decoding) {
    struct Row {
        std::string text;
        bool ok;
    };
    const std::vector<Row> table = {
        {"000fabcdefABCDEF0123456789aBcDeF", true},
        {std::string(31, 'a'), false},
        {std::string(33, 'a'), false},
        {"", false},
        {"000fabcdefABCDEF0123456789aBcDeG", false},
        {"000fabcdefABCDEF0123456789aBcD-F", false},
        {" 00fabcdefABCDEF0123456789aBcDeF", false},
        {"0x0fabcdefABCDEF0123456789aBcDeF", false},
    };
    for (const Row& row : table) {
        std::uint8_t out[16] = {};
        EXPECT_EQ(decode_relay_token(row.text, out), row.ok) << row.text;
        EXPECT_EQ(decode_relay_token(row.text, nullptr), row.ok) << row.text;
    }
    std::uint8_t out[16] = {};
    ASSERT_TRUE(decode_relay_token("000fabcdefABCDEF0123456789aBcDeF", out));
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0x0F);
    EXPECT_EQ(out[2], 0xAB);
    EXPECT_EQ(out[5], 0xAB);
    EXPECT_EQ(out[15], 0xEF);
}

struct RelayRig {
    LoopbackSocket player, relay, stranger;
    RelayedTransport link{&player.udp, "127.0.0.1", relay.port, kToken, 0x103};
    // Sends through the relay socket, then a marker, and collects what the link takes.
    std::vector<Bytes> take_all(const std::vector<Bytes>& sent) {
        for (const Bytes& d : sent) relay.send_to(player, d);
        relay.send_to(player, frame(kToken, 0, {0xEE, 0xEE}));
        std::vector<Bytes> got;
        Bytes out;
        eventually([&] {
            while (link.receive(out)) got.push_back(out);
            return !got.empty() && got.back() == Bytes{0xEE, 0xEE};
        });
        if (!got.empty()) got.pop_back();
        return got;
    }
};

TEST(RelayedTransport, SendPutsTheTokenAndThePeerSeatInFront) {
    RelayRig rig;
    const Bytes payload = encode_state_hash(5, 77);
    rig.link.send(payload.data(), payload.size());
    std::uint16_t from_port = 0;
    const Bytes wire = next_datagram(rig.relay.udp, &from_port);
    EXPECT_EQ(wire, frame(kToken, 0x03, payload));
    EXPECT_EQ(from_port, rig.player.port);
    EXPECT_EQ(rig.link.kind(), TransportKind::Relayed);
}

TEST(RelayedTransport, TakesOnlyWholeFramesWithTheTokenFromTheRelay) {
    RelayRig rig;
    std::uint8_t wrong[16];
    std::copy(kToken, kToken + 16, wrong);
    wrong[7] ^= 0x40;
    const auto got = rig.take_all({
        Bytes(kToken, kToken + 16),      // 16 bytes
        frame(kToken, 1, {}),            // 17 bytes: nothing to carry
        frame(kToken, 1, {0x42}),        // 18 bytes: a one-byte payload
        frame(wrong, 1, {0x01, 0x02}),   // wrong token, then a good frame
        frame(kToken, 9, {0x03, 0x04}),  // the seat byte is skipped, whatever it is
        Bytes{0x04, 1, 2, 3, 4, 0},      // a stray probe answer
    });
    EXPECT_EQ(got, (std::vector<Bytes>{{0x42}, {0x03, 0x04}}));
    Bytes out;
    EXPECT_FALSE(rig.link.receive(out));  // the dropped ones are gone too
}

TEST(RelayedTransport, FramesFromAnyoneButTheRelayAreDropped) {
    RelayRig rig;
    rig.stranger.send_to(rig.player, frame(kToken, 0, {0x66}));
    const auto got = rig.take_all({frame(kToken, 0, {0x77})});
    EXPECT_EQ(got, (std::vector<Bytes>{{0x77}}));
}

// The link never looks a name up (its owner does, off the frame loop): a name leaves it
// unusable.
TEST(RelayedTransport, OnlyADottedQuadMakesAUsableLink) {
    LoopbackSocket player, relay;
    RelayedTransport numeric(&player.udp, "127.0.0.1", relay.port, kToken, 1);
    EXPECT_TRUE(numeric.resolved());
    numeric.send(Bytes{9}.data(), 1);
    EXPECT_EQ(next_datagram(relay.udp), frame(kToken, 1, {9}));

    for (const char* host : {"localhost", "relay.invalid", "", "127.0.0.1.", "127.1"}) {
        SCOPED_TRACE(host);
        RelayedTransport named(&player.udp, host, relay.port, kToken, 1);
        EXPECT_FALSE(named.resolved());
        named.send(Bytes{8}.data(), 1);
    }
    numeric.send(Bytes{7}.data(), 1);  // marker: the unusable links sent nothing before it
    EXPECT_EQ(next_datagram(relay.udp), frame(kToken, 1, {7}));
}

// A flood of frames nobody can use ends one receive call after a bounded number of them;
// the good frame behind them arrives on a later call.
TEST(RelayedTransport, OneReceiveCallTakesABoundedBurst) {
    RelayRig rig;
    std::uint8_t wrong[16];
    std::copy(kToken, kToken + 16, wrong);
    wrong[0] ^= 1;
    const int flood = 3 * UdpTransport::kReceiveBurst;
    for (int i = 0; i < flood; ++i) rig.relay.send_to(rig.player, frame(wrong, 0, {1}));
    rig.relay.send_to(rig.player, frame(kToken, 0, {0x55}));
    Bytes out;
    int calls = 0;
    ASSERT_TRUE(eventually([&] {
        ++calls;
        return rig.link.receive(out);
    }));
    EXPECT_EQ(out, Bytes{0x55});
    EXPECT_GE(calls, 4);
}

// A hub on seat 0 with spokes for seats 1 (the host), 2 (a machine that also plays seat
// 4) and 3.
struct HubRig {
    LoopbackSocket hub, a, b, c, intruder;
    StarHubTransport star{&hub.udp,
                          {{"127.0.0.1", a.port, 1, 0x002},
                           {"127.0.0.1", b.port, 2, 0x014},
                           {"127.0.0.1", c.port, 3, 0x008}},
                          1};
    // What the hub delivers after `from` sent the datagrams, up to a marker state hash.
    std::vector<Bytes> delivered(LoopbackSocket& from, const std::vector<Bytes>& sent) {
        for (const Bytes& d : sent) from.send_to(hub, d);
        from.send_to(hub, marker());
        std::vector<Bytes> got;
        Bytes out;
        eventually([&] {
            while (star.receive(out)) got.push_back(out);
            return !got.empty() && got.back() == marker();
        });
        if (!got.empty()) got.pop_back();
        return got;
    }
    // What a spoke got from the hub, up to the forwarded marker.
    std::vector<Bytes> forwarded_to(LoopbackSocket& spoke) {
        std::vector<Bytes> got;
        Bytes out;
        eventually([&] {
            std::uint16_t port = 0;
            while (spoke.udp.receive_from(out, nullptr, &port)) {
                EXPECT_EQ(port, hub.port);
                got.push_back(out);
            }
            return !got.empty() && got.back() == marker();
        });
        if (!got.empty()) got.pop_back();
        return got;
    }
    static Bytes marker() { return encode_state_hash(0xFFFFFF, 0xABCDEF); }
};

TEST(StarHubTransport, SendsToEverySpokeAndForwardsWhatOneSpokeSends) {
    HubRig rig;
    EXPECT_EQ(rig.star.kind(), TransportKind::StarHub);
    const Bytes own = encode_link_hello(1, 1);
    rig.star.send(own.data(), own.size());
    for (LoopbackSocket* s : {&rig.a, &rig.b, &rig.c}) EXPECT_EQ(next_datagram(s->udp), own);

    const Bytes hello = encode_link_hello(2, 0);
    EXPECT_EQ(rig.delivered(rig.b, {hello}), std::vector<Bytes>{hello});
    EXPECT_EQ(rig.forwarded_to(rig.a), std::vector<Bytes>{hello});
    EXPECT_EQ(rig.forwarded_to(rig.c), std::vector<Bytes>{hello});
    rig.b.send_to(rig.b, HubRig::marker());  // b's own socket got nothing forwarded back
    std::uint16_t port = 0;
    EXPECT_EQ(next_datagram(rig.b.udp, &port), HubRig::marker());
    EXPECT_EQ(port, rig.b.port);
}

TEST(StarHubTransport, StrangersAndASpokeHostOnAnotherPortAreNotSpokes) {
    HubRig rig;
    EXPECT_EQ(rig.star.find_spoke("127.0.0.1", rig.b.port), 1);
    EXPECT_EQ(rig.star.find_spoke("127.0.0.1", rig.intruder.port), -1);
    EXPECT_EQ(rig.star.find_spoke("127.0.0.01", rig.b.port), -1);
    EXPECT_EQ(rig.star.find_spoke("127.0.0.2", rig.b.port), -1);
    // The intruder is on the spokes' host, on another port: neither delivered nor forwarded.
    rig.intruder.send_to(rig.hub, encode_link_hello(9, 0));
    EXPECT_TRUE(rig.delivered(rig.a, {}).empty());
    EXPECT_TRUE(rig.forwarded_to(rig.b).empty());
}

// Each spoke may speak only for its own seats; the authority's messages, the rematch vote
// included, come only from the host.
TEST(StarHubTransport, PassesOnOnlyWhatTheSendingSpokeCouldHaveSent) {
    sim::InputFrame frame{};
    RoundHeader header;
    header.generation = 1000;
    ConfigChunk chunk;
    chunk.generation = 1000;
    chunk.total_size = 3;
    chunk.chunk_count = 1;
    chunk.bytes = {1, 2, 3};
    struct Row {
        const char* name;
        Bytes datagram;
        bool from_host_passes;
        bool from_b_passes;  // b plays seats 2 and 4
    };
    const std::vector<Row> table = {
        {"inputs for own seat", encode_input_batch(1, 0x004, {frame}), false, true},
        {"inputs for host seat", encode_input_batch(1, 0x002, {frame}), true, false},
        {"inputs for b's two seats", encode_input_batch(1, 0x014, {frame}), false, true},
        {"inputs for b's second seat", encode_input_batch(1, 0x010, {frame}), false, true},
        {"inputs for own and host seat", encode_input_batch(1, 0x006, {frame}), false, false},
        {"ack for own seat", encode_config_ack(1, 2, 2), false, true},
        {"ack for b's second seat", encode_config_ack(1, 2, 4), false, true},
        {"ack for another seat", encode_config_ack(1, 2, 3), false, false},
        {"seat dropped", encode_seat_dropped(3, 50), true, false},
        {"setup header", encode_round_header(header), true, false},
        {"configuration chunk", encode_config_chunk(chunk), true, false},
        {"hub lost", encode_hub_lost(2, 10), true, false},
        {"end tick", encode_control(kControlEndTick, 99), true, false},
        {"rematch present", encode_control(kControlRematchPresent, 0), true, false},
        {"rematch voted", encode_control(kControlRematchVoted, 0), true, false},
        {"state hash", encode_state_hash(3, 4), true, true},
        {"link hello", encode_link_hello(3, 1), true, true},
        {"probe", encode_probe(3, 0), true, true},
        {"direct hello", encode_direct_hello(3, 1), true, true},
        {"control code without a meaning", Bytes{10, 1, 0, 0, 0, 0}, false, false},
        {"undecodable", Bytes{10, 7, 0, 0, 0, 0}, false, false},
        {"unknown kind", Bytes{12, 0, 0, 0, 0, 0}, false, false},
    };
    HubRig rig;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const auto from_a = rig.delivered(rig.a, {row.datagram});
        EXPECT_EQ(from_a.size(), row.from_host_passes ? 1u : 0u);
        EXPECT_EQ(rig.forwarded_to(rig.c).size(), row.from_host_passes ? 1u : 0u);
        rig.forwarded_to(rig.b);
        const auto from_b = rig.delivered(rig.b, {row.datagram});
        EXPECT_EQ(from_b.size(), row.from_b_passes ? 1u : 0u);
        EXPECT_EQ(rig.forwarded_to(rig.a).size(), row.from_b_passes ? 1u : 0u);
        EXPECT_EQ(rig.forwarded_to(rig.c).size(), row.from_b_passes ? 1u : 0u);
    }
}

}  // namespace
}  // namespace zephon::net
