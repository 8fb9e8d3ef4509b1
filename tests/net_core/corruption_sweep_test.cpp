/*
 * Feeds damaged copies of valid peer datagrams and match configuration blobs to their decoders.
 * Every shorter cut of a valid sample must be refused. Then thousands of copies with up to three
 * randomly changed bytes are tried. A refused input must leave the output equal to its starting
 * value, and an accepted datagram must still take its kind from its first byte. Fixed generator
 * seeds make every run see the same inputs.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "net/match_config_codec.h"
#include "net/peer_codec.h"
#include "tests/net_core/match_configs.h"
#include "tests/net_core/peer_messages.h"

namespace zephon::net {
namespace {

using testing::Bytes;

// Up to three bytes of a copy replaced by random values.
Bytes flipped(const Bytes& valid, std::mt19937& rng) {
    // valid must not be empty, because the index is taken modulo its size. Each flip XORs with a
    // value from 1 to 255, so one flip always changes its byte.
    Bytes b = valid;
    const int flips = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < flips; ++i) {
        b[rng() % b.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    }
    return b;
}

TEST(CorruptionSweep, PeerDatagrams) {
    std::mt19937 rng(0x5EED);
    const PeerMessage before = testing::filled_message();
    for (const auto& sample : testing::sample_datagrams()) {
        SCOPED_TRACE(sample.what);
        const Bytes& valid = sample.datagram;
        // Every length is exact, so every truncation is refused.
        for (std::size_t len = 0; len < valid.size(); ++len) {
            const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(len));
            PeerMessage m = before;
            ASSERT_FALSE(decode_peer_message(cut.data(), cut.size(), m)) << "length " << len;
            ASSERT_EQ(m, before);
        }
        for (int i = 0; i < 3000; ++i) {
            const Bytes b = flipped(valid, rng);
            PeerMessage m = before;
            if (decode_peer_message(b.data(), b.size(), m)) {
                // A corrupted datagram that is still accepted must still name its kind by byte 0.
                ASSERT_EQ(static_cast<std::uint8_t>(m.kind), b[0]);
            } else {
                ASSERT_EQ(m, before);
            }
        }
    }
}

TEST(CorruptionSweep, MatchConfigBlob) {
    std::mt19937 rng(0xB10B);
    // Four starts give the blob a start list whose entries can be hit by the flips.
    sim::MatchConfig valid_config = testing::random_valid_config(rng);
    valid_config.starts.resize(4);
    const Bytes valid = encode_match_config(valid_config);
    // The output starts as a second random configuration, so any partial write by a refusing
    // decoder makes it differ.
    const sim::MatchConfig before = testing::random_valid_config(rng);

    for (std::size_t len = 0; len < valid.size(); ++len) {
        sim::MatchConfig out = before;
        std::string reason;
        ASSERT_FALSE(decode_match_config(valid.data(), len, &out, &reason)) << "length " << len;
        ASSERT_EQ(out, before);
        // Every cut blob is refused with a reason that begins with "ends inside the ".
        ASSERT_EQ(reason.rfind("ends inside the ", 0), 0u) << reason;
    }
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        const Bytes b = flipped(valid, rng);
        sim::MatchConfig out = before;
        std::string reason;
        if (decode_match_config(b.data(), b.size(), &out, &reason)) continue;
        ++refused;
        ASSERT_EQ(out, before);
        ASSERT_FALSE(reason.empty());
    }
    EXPECT_GT(refused, 0);  // the sweep reached the checked fields
}

}  // namespace
}  // namespace zephon::net
