#pragma once
// One valid datagram of every peer kind, with the message it must decode to, for the codec
// tests, the corruption sweep and the loopback exchange.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/peer_message.h"
#include "tests/net_core/wire_bytes.h"

namespace zephon::net::testing {

// Every group holds values no sample uses, so a decode that writes the wrong group, or
// writes anything on refusal, shows.
PeerMessage filled_message();

struct PeerSample {
    std::string what;
    Bytes datagram;
    PeerMessage expected;  // filled_message() with the kind and its group replaced
};

// Kind 0 is built by hand (it has no writer); every other kind comes from its writer.
std::vector<PeerSample> sample_datagrams();

inline void expect_fields(const PeerSample& sample, const PeerMessage& decoded) {
    EXPECT_EQ(decoded, sample.expected);
}

}  // namespace zephon::net::testing
