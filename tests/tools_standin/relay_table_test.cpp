// The relay's rules with virtual time.

#include "tools/standin/relay_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace zephon::standin {
namespace {

// Drives RelayTable through scripted datagrams whose timestamps are plain milliseconds, so no
// clock is involved. It checks the routing rules, the per-direction counters, idle expiry and the
// token text helpers. Every frame is the 16 token bytes, then the seat it is sent to, then a
// payload. The steps of one test share a single table, so each step depends on the addresses and
// times left by the ones before it.
const RelayToken kToken = {0xA1, 0xB2, 0xC3, 0xD4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const RelayEndpoint kAlice{"127.0.0.1", 4000};  // seat 2
const RelayEndpoint kBob{"127.0.0.1", 5000};    // seat 7
const RelayEndpoint kBobMoved{"127.0.0.1", 5001};

// The default payload of 3 bytes makes a 20-byte frame, and the expected counter totals below rely
// on that. A payload of 0 leaves 17 bytes, which the rules step expects to be dropped.
std::vector<std::uint8_t> frame(std::uint8_t to_seat, std::size_t payload = 3,
                                const RelayToken& token = kToken) {
    std::vector<std::uint8_t> f(token.begin(), token.end());
    f.push_back(to_seat);
    f.resize(f.size() + payload, 0x5A);
    return f;
}

// One datagram, with its virtual arrival time and the endpoint that route is expected to return.
struct Step {
    const char* what;
    std::int64_t at_ms;
    RelayEndpoint from;
    std::vector<std::uint8_t> frame;
    std::optional<RelayEndpoint> to;  // where the frame goes; nothing = dropped
};

TEST(RelayTable, Rules) {
    // The token differs from kToken only in its last bit, so the unknown-token step passes only if
    // the lookup compares the whole token.
    RelayToken other = kToken;
    other[15] ^= 1;
    std::vector<std::uint8_t> short_frame = frame(7, 0);  // 17 bytes
    // The steps run in order. Bob's last frame comes at 10 ms, so his new port is refused at 4000
    // ms, after 3990 ms of silence. It takes over at 5010 ms, after exactly 5000 ms of silence.
    // Alice's frame at 4100 ms does not refresh Bob's time.
    const std::vector<Step> steps = {
        {"bob not yet heard: dropped, alice's address kept", 0, kAlice, frame(7), std::nullopt},
        {"bob heard: alice known", 10, kBob, frame(2), kAlice},
        {"now to bob", 20, kAlice, frame(7), kBob},
        {"17 bytes", 30, kAlice, short_frame, std::nullopt},
        {"unknown token", 40, kAlice, frame(7, 3, other), std::nullopt},
        {"receiving seat not of the allocation", 50, kAlice, frame(3), std::nullopt},
        // The sender counts as the other seat: alice naming her own seat speaks for bob's,
        // whose address is another.
        {"a sender naming its own seat", 60, kAlice, frame(2), std::nullopt},
        {"bob from a new port within 5 s: dropped", 4000, kBobMoved, frame(2), std::nullopt},
        {"frames still go to bob's first address", 4100, kAlice, frame(7), kBob},
        {"after 5 s of silence the new port takes over", 5010, kBobMoved, frame(2), kAlice},
        {"and receives", 5020, kAlice, frame(7), kBobMoved},
        {"the old port is now the stranger", 5030, kBob, frame(2), std::nullopt},
    };
    RelayTable table;
    // Seats 2 and 7 at time 0. Adding the same token again is refused even with other seats.
    ASSERT_TRUE(table.add(kToken, 2, 7, 0));
    EXPECT_FALSE(table.add(kToken, 1, 2, 0));
    for (const Step& s : steps) {
        EXPECT_EQ(table.route(s.frame.data(), s.frame.size(), s.from, s.at_ms), s.to) << s.what;
    }
    // Only forwarded frames count. Toward seat 2 there are the steps at 10 and 5010 ms (2 × 20
    // bytes). Toward seat 7 there are the steps at 20, 4100 and 5020 ms (3 × 20 bytes).
    const RelayCounters c = *table.counters(kToken);
    // Toward seat 2 (index 0): two frames of 20 bytes; toward seat 7: three.
    EXPECT_EQ(c.frames[0], 2u);
    EXPECT_EQ(c.bytes[0], 40u);
    EXPECT_EQ(c.frames[1], 3u);
    EXPECT_EQ(c.bytes[1], 60u);
}

TEST(RelayTable, IdleAllocationsExpire) {
    RelayTable table;
    RelayToken quiet = kToken;
    // A different first byte also gives the token a different printed prefix, "07b2".
    quiet[0] = 0x07;
    table.add(kToken, 0, 1, 0);
    table.add(quiet, 0, 1, 0);
    const auto f = frame(1);
    // Seat 1 has no address yet, so this frame is dropped, yet the test still counts it as
    // activity for kToken.
    table.route(f.data(), f.size(), kAlice, 100000);  // keeps kToken alive
    EXPECT_EQ(table.expire(119999), 0u);
    std::string ended;
    // Both tokens were added at 0, and quiet is gone once 120000 ms have passed. kToken, last
    // active at 100000, lasts until 220000, which is again 120000 ms later.
    EXPECT_EQ(table.expire(120000, &ended), 1u);
    EXPECT_EQ(ended, "07b2");  // logs show four digits of a token, no more
    EXPECT_TRUE(table.contains(kToken));
    EXPECT_FALSE(table.contains(quiet));
    EXPECT_EQ(table.expire(220000), 1u);
    EXPECT_EQ(table.size(), 0u);
    // Once expired, the token's frames are dropped.
    EXPECT_EQ(table.route(f.data(), f.size(), kAlice, 220001), std::nullopt);
}

// Parsing accepts uppercase and rejects a wrong length or a non-hex digit. The final check shows
// that a failed parse leaves the output unchanged.
TEST(RelayTable, TokenTexts) {
    EXPECT_EQ(token_text(kToken), "a1b2c3d405060708090a0b0c0d0e0f10");
    EXPECT_EQ(token_prefix(kToken), "a1b2");
    RelayToken parsed{};
    ASSERT_TRUE(parse_token_text("A1B2C3D405060708090a0b0c0d0e0f10", parsed));
    EXPECT_EQ(parsed, kToken);
    EXPECT_FALSE(parse_token_text("a1b2", parsed));
    EXPECT_FALSE(parse_token_text("g1b2c3d405060708090a0b0c0d0e0f10", parsed));
    EXPECT_EQ(parsed, kToken);
}

}  // namespace
}  // namespace zephon::standin
