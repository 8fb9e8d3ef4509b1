// The stand-in's memory budget: own shares, one shared pool, and everything given back.

#include <gtest/gtest.h>

#include "tools/standin/memory_budget.h"

namespace zephon::standin {
namespace {

TEST(MemoryBudget, BeyondItsOwnShareAConnectionDrawsOnThePoolUntilItIsSpent) {
    MemoryBudget budget(100, 1000);
    EXPECT_TRUE(budget.change(0, 100));  // within the own share
    EXPECT_EQ(budget.pool_in_use(), 0u);
    EXPECT_TRUE(budget.change(100, 700));
    EXPECT_TRUE(budget.change(0, 500));
    EXPECT_EQ(budget.pool_in_use(), 1000u);
    // Nothing more fits, and a refusal changes nothing; shrinking always fits.
    EXPECT_FALSE(budget.change(0, 101));
    EXPECT_FALSE(budget.change(500, 501));
    EXPECT_EQ(budget.pool_in_use(), 1000u);
    EXPECT_EQ(budget.held(), 1200u);  // own shares and pool together
    EXPECT_TRUE(budget.change(0, 100));
    EXPECT_TRUE(budget.change(700, 300));
    EXPECT_EQ(budget.pool_in_use(), 600u);
    EXPECT_TRUE(budget.change(0, 500));
    EXPECT_EQ(budget.pool_in_use(), 1000u);
    // Every connection gone: the whole pool is free again.
    for (const std::size_t held : {300u, 500u, 500u, 100u}) EXPECT_TRUE(budget.change(held, 0));
    EXPECT_EQ(budget.pool_in_use(), 0u);
    EXPECT_EQ(budget.held(), 0u);
}

}  // namespace
}  // namespace zephon::standin
