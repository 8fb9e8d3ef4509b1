// Which connection the stand-in closes to make room for a new one.

#include <gtest/gtest.h>

#include <optional>

#include "tools/standin/connection_limit.h"

namespace zephon::standin {
namespace {

TEST(ConnectionLimit, PastTheLimitTheLongestSilentGoesAndTalkingKeepsAConnection) {
    ConnectionLimit limit(3);
    EXPECT_EQ(limit.admit(1), std::nullopt);
    EXPECT_EQ(limit.admit(2), std::nullopt);
    EXPECT_EQ(limit.admit(3), std::nullopt);
    EXPECT_EQ(limit.open(), 3u);
    // The first to come has spoken since: the second has been silent longest.
    limit.heard(1);
    EXPECT_EQ(limit.admit(4), 2u);
    EXPECT_EQ(limit.admit(5), 3u);
    EXPECT_EQ(limit.admit(6), 1u);
    EXPECT_EQ(limit.open(), 3u);
    // One that has closed leaves room; one already dropped, or gone, is no one's concern.
    limit.leave(5);
    limit.leave(2);
    limit.heard(3);
    EXPECT_EQ(limit.open(), 2u);
    EXPECT_EQ(limit.admit(7), std::nullopt);
    EXPECT_EQ(limit.admit(8), 4u);
    EXPECT_EQ(limit.admit(9), 6u);
}

}  // namespace
}  // namespace zephon::standin
