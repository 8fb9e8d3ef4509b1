// Hostile datagrams during live loopback matches change nothing: a spoke speaking for
// another seat or for the authority through a star hub, and relay frames with the right
// token from an address other than the relay's.

#include <gtest/gtest.h>

#include "net/match_config_codec.h"
#include "net/peer_codec.h"
#include "net/relayed_transport.h"
#include "tests/net_loopback/loopback_match.h"
#include "tests/net_support/sample_match.h"
#include "tools/standin/relay_service.h"

namespace zephon::net::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Passes only if the match ran as if nothing hostile was sent. The hashes must agree, no seat may
// be dropped, no session may have ended early, every machine must share the host's end tick, and
// no hostile payload may have reached a session tap byte for byte. The first byte of a failing
// payload is streamed out to show which one got through.
void expect_untouched(LoopbackMatch& match, const std::vector<Bytes>& hostile) {
    EXPECT_EQ(match.compare_hashes(), "");
    // play returned true, which requires every session to hold an end tick, so this dereference
    // has a value.
    const Tick end = *match.machine(0).session->end_tick;
    for (int k = 0; k < match.size(); ++k) {
        SCOPED_TRACE(k);
        const LoopbackMachine& m = match.machine(k);
        EXPECT_EQ(m.session->dropped_seats, 0);
        EXPECT_FALSE(m.session->ended);
        EXPECT_EQ(m.session->end_tick, end);
        for (const Bytes& d : hostile)
            EXPECT_EQ(m.tap->received.count(std::string(d.begin(), d.end())), 0u) << int(d[0]);
    }
}

TEST(Hostile, ASpokeCannotSpeakForOthersThroughTheHub) {
    LoopbackMatch match(3);
    match.link_star();
    ASSERT_TRUE(match.check_links());
    ASSERT_TRUE(match.transfer_config(sample_match_config(3, 0xBAD, 1)));
    match.start_round();

    // Spoke 2 sends, besides its own traffic, what only seat 1 or the host may send.
    sim::InputFrame walk{};
    // Seat 1's input, which spoke 2 does not own.
    walk[1].left = true;
    RoundHeader header;
    header.generation = 1000;
    header.name = "HIJACK";
    const Bytes blob = encode_match_config(sample_match_config(3, 0xE71, 0));
    ConfigChunk chunk;
    chunk.generation = 1000;
    chunk.total_size = static_cast<std::uint32_t>(blob.size());
    // The count rounds up to 1024-byte chunks, e.g. a 2500-byte blob gives 3; only the first
    // chunk's bytes are carried.
    chunk.chunk_count = static_cast<std::uint8_t>((blob.size() + 1023) / 1024);
    chunk.bytes.assign(blob.begin(), blob.begin() + 1024);
    // The input batch carries mask 0x002, seat 1's bit, since seat k's mask is 1 << k. The other
    // five payloads are a seat drop, an end-tick control, a round header, a config chunk and a
    // config ack, each of which only seat 1 or the host may send.
    const std::vector<Bytes> hostile = {
        encode_input_batch(40, 0x002, std::vector<sim::InputFrame>(20, walk)),
        encode_seat_dropped(1, 60),
        encode_control(kControlEndTick, 80),
        encode_round_header(header),
        encode_config_chunk(chunk),
        encode_config_ack(1000, 0x1234, 1),
    };
    ASSERT_TRUE(match.play(300, 120000, [&](int k) {
        // On machine 2, every tenth tick, the payloads go out raw on its UDP socket to the hub,
        // past its session.
        if (k != 2 || match.machine(2).session->current_tick % 10 != 0) return;
        for (const Bytes& d : hostile) match.machine(2).udp.send(d.data(), d.size());
    }));
    expect_untouched(match, hostile);
    // An end tick past 300 shows the forged end-tick control for tick 80 was ignored.
    EXPECT_GT(*match.machine(0).session->end_tick, 300);
}

TEST(Hostile, RelayFramesFromAnotherAddressAreDropped) {
    standin::InProcessRelay relay;
    RelayPacer pacer(&relay.service());
    LoopbackMatch match(2);
    match.pacer = &pacer;
    const standin::RelayAllocation a = relay.service().allocate(0, 1);
    std::uint8_t token[16];
    // Both machines relay under the same allocation token, which the stranger also uses.
    ASSERT_TRUE(decode_relay_token(a.alloc_id, token));
    for (int k = 0; k < 2; ++k) {
        match.machine(k).path = std::make_unique<RelayedTransport>(
            &match.machine(k).udp, "127.0.0.1", relay.service().port(), token, 1 - k);
    }
    match.use_links([&](int k) { return pacer.count(match.machine(k).path.get()); });
    ASSERT_TRUE(match.check_links());
    ASSERT_TRUE(match.transfer_config(sample_match_config(2, 0xBAD, 2)));
    match.start_round();

    // Someone who read the token on the path feeds machine 1 directly.
    UdpTransport stranger;
    ASSERT_TRUE(stranger.open(0));
    sim::InputFrame walk{};
    walk[0].up = true;
    const std::vector<Bytes> payloads = {
        encode_input_batch(30, 0x001, std::vector<sim::InputFrame>(30, walk)),
        encode_control(kControlEndTick, 50),
        encode_seat_dropped(0, 40),
    };
    ASSERT_TRUE(match.play(300, 120000, [&](int k) {
        if (k != 0) return;
        for (const Bytes& p : payloads) {
            // Each frame is the 16-byte token, a byte of 1 and the payload. It goes straight to
            // machine 1's port rather than the relay's, so only the source address differs from
            // genuine relay traffic.
            Bytes frame(token, token + 16);
            frame.push_back(1);
            frame.insert(frame.end(), p.begin(), p.end());
            stranger.send_to("127.0.0.1", match.machine(1).udp.local_port(), frame.data(),
                             frame.size());
        }
    }));
    expect_untouched(match, payloads);
}

}  // namespace
}  // namespace zephon::net::testing
