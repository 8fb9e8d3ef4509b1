// Whole starts and rounds between machines on loopback UDP sockets: the link check, the
// configuration transfer from the sample installation's schemes, and a rollback round
// with equal state hashes, over direct paths, the stand-in relay and star hubs.

#include <gtest/gtest.h>

#include "net/match_config_codec.h"
#include "net/relayed_transport.h"
#include "tests/net_loopback/loopback_match.h"
#include "tests/net_support/sample_match.h"
#include "tools/standin/relay_service.h"

namespace zephon::net::testing {
namespace {

enum class Path { Direct, Relay, Star };

// One parameter row: machine count, link layout, and the scheme that picks the sample
// configuration.
struct MatchRow {
    const char* name;
    int machines;
    Path path;
    int scheme;
};

class LoopbackMatches : public ::testing::TestWithParam<MatchRow> {};

TEST_P(LoopbackMatches, StartAndPlayWithEqualHashes) {
    const MatchRow& row = GetParam();
    LoopbackMatch match(row.machines);
    // The relay and pacer are made only for the relay row and live to the end of the test, after
    // the match has used them.
    std::optional<standin::InProcessRelay> relay;
    std::optional<RelayPacer> pacer;
    std::string alloc_id;
    if (row.path == Path::Direct) match.link_direct();
    if (row.path == Path::Star) match.link_star();
    if (row.path == Path::Relay) {
        relay.emplace();
        pacer.emplace(&relay->service());
        match.pacer = &*pacer;
        // A single allocation for seats 0 and 1; both machines relay with the token decoded from
        // its id.
        const standin::RelayAllocation a = relay->service().allocate(0, 1);
        alloc_id = a.alloc_id;
        std::uint8_t token[16];
        ASSERT_TRUE(decode_relay_token(a.alloc_id, token));
        for (int k = 0; k < 2; ++k) {
            match.machine(k).path = std::make_unique<RelayedTransport>(
                &match.machine(k).udp, "127.0.0.1", relay->service().port(), token, 1 - k);
        }
        // Each relayed link is wrapped by the pacer's count, so every step can wait for the relay
        // to handle what was sent.
        match.use_links([&](int k) { return pacer->count(match.machine(k).path.get()); });
    }

    ASSERT_TRUE(match.check_links());
    const sim::MatchConfig config = sample_match_config(
        row.machines, 0xC0DE0000u + static_cast<std::uint32_t>(row.scheme), row.scheme);
    ASSERT_TRUE(match.transfer_config(config));
    const auto& host = *match.machine(0).sync;
    // The host holds an acknowledgement from every seat it expected.
    EXPECT_EQ(host.ack_mask, host.expected_acks);
    for (int k = 1; k < match.size(); ++k) {
        const MatchConfigSync& guest = *match.machine(k).sync;
        EXPECT_EQ(guest.blob(), host.blob()) << k;
        // Re-encoding each guest's decoded config must reproduce the host's blob byte for byte.
        EXPECT_EQ(encode_match_config(guest.config), host.blob()) << k;
    }

    match.start_round();
    ASSERT_TRUE(match.play(300));
    EXPECT_EQ(match.compare_hashes(), "");
    if (relay) {
        const auto counters = relay->service().counters(alloc_id);
        ASSERT_TRUE(counters.has_value());
        for (int seat = 0; seat < 2; ++seat) {
            // Over 300 frames per seat, each averaging more than 18 bytes.
            EXPECT_GT(counters->frames[seat], 300u);
            EXPECT_GT(counters->bytes[seat], counters->frames[seat] * 18);
        }
    }
}

// Each row's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Paths, LoopbackMatches,
                         ::testing::Values(MatchRow{"direct", 2, Path::Direct, 0},
                                           MatchRow{"relay", 2, Path::Relay, 1},
                                           MatchRow{"star3", 3, Path::Star, 2},
                                           MatchRow{"star4", 4, Path::Star, 3},
                                           MatchRow{"star10", 10, Path::Star, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zephon::net::testing
