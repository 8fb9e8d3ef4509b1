/*
 * Runs parse_i32 and parse_i64 over one table of decimal texts. Each row gives the value expected
 * at both widths, or std::nullopt where the text holds no number or the number does not fit.
 */
#include <gtest/gtest.h>

#include <optional>

#include "data/texts/text_fields.h"

namespace zephon::game {
namespace {

TEST(ParseDecimal, ChecksTheRangeInsteadOfOverflowing) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> i32;
        std::optional<std::int64_t> i64;
    };
    // Leading whitespace and one sign are accepted and trailing text is ignored, so " \t\n+7rest"
    // gives 7, but a sign must be followed directly by a digit. -2147483647 - 1 keeps the expected
    // value an int, since the literal 2147483648 does not fit one. Each limit is paired with its
    // value one step past it, and the last row exceeds every 64-bit value, so it must not wrap
    // into a number.
    const Case cases[] = {
        {"42", 42, 42},
        {" \t\n+7rest", 7, 7},
        {"-0", 0, 0},
        {"000000000000000000000000012", 12, 12},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+ 1", std::nullopt, std::nullopt},
        {"x1", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", -2147483647 - 1, -2147483648LL},
        {"2147483648", std::nullopt, 2147483648LL},
        {"-2147483649", std::nullopt, -2147483649LL},
        {"9223372036854775807", std::nullopt, INT64_MAX},
        {"-9223372036854775808", std::nullopt, INT64_MIN},
        {"9223372036854775808", std::nullopt, std::nullopt},
        {"-9223372036854775809", std::nullopt, std::nullopt},
        {"184467440737095516160", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each row's text goes into any failure message, because the rows are otherwise
        // indistinguishable in the output.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_i32(c.text), c.i32);
        EXPECT_EQ(parse_i64(c.text), c.i64);
    }
}

}  // namespace
}  // namespace zephon::game
