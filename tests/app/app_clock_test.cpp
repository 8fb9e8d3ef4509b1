// The virtual clock the screen loops run on in tests, and the frame hook.
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "tests/app_support/app_fixture.h"

namespace zephon::game {
namespace {

TEST(AppClock, VirtualTimeMovesOnlyWhenTheApplicationSleeps) {
    {
        test::VirtualClock clock(5'000'000'000);
        EXPECT_EQ(app_ticks_ms(), 5000u);
        app_delay_ms(150'000);  // a whole round, at once
        app_delay_ns(1'500'000);
        EXPECT_EQ(app_ticks_ns(), 155'001'500'000u);
        EXPECT_EQ(app_ticks_ms(), 155'001u);
    }
    const std::uint64_t real = app_ticks_ns();
    EXPECT_LT(real, 155'001'500'000u + 1);  // back on SDL's clock
}

}  // namespace
}  // namespace zephon::game
