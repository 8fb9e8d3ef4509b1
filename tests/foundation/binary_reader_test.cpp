/*
 * Exercises BinaryReader over a byte vector: little-endian reads at any offset through the public
 * pos cursor. Any read, skip or seek that would pass the end must throw std::out_of_range with a
 * fixed message and leave pos where it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "data/platform/binary_reader.h"

namespace zephon::game {
namespace {

// Expects `op` to throw std::out_of_range with `text` and to leave the cursor in place.
void expect_refused(BinaryReader& reader, const std::function<void()>& op, const char* text) {
    // Because pos is recorded first, the final check shows that a refused operation moved nothing,
    // not even part of the way.
    const std::uint64_t before = reader.pos;
    try {
        op();
        // This is reached only when op returns normally.
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), text);
    }
    EXPECT_EQ(reader.pos, before);
}

TEST(BinaryReader, ReadsLittleEndianWithoutAlignment) {
    // The bytes hold u8 01, u16 1234, i16 FFFE (-2) and u32 12345678, then one spare byte. The u16
    // starts at offset 1, so reads must not require alignment.
    const std::vector<std::uint8_t> bytes{0x01, 0x34, 0x12, 0xFE, 0xFF,
                                          0x78, 0x56, 0x34, 0x12, 0xAA};
    BinaryReader r(bytes);
    EXPECT_EQ(r.read_u8(), 0x01);
    EXPECT_EQ(r.read_u16(), 0x1234);
    EXPECT_EQ(r.read_i16(), -2);
    EXPECT_EQ(r.read_u32(), 0x12345678u);
    EXPECT_EQ(r.remaining(), 1u);
    EXPECT_EQ(r.read_bytes(1), std::vector<std::uint8_t>{0xAA});
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(BinaryReader, RefusesEveryReadPastTheEndAndStaysPut) {
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5};
    BinaryReader r(bytes);
    // With pos at 4 exactly one byte remains, so every wider read fails while read_u8 still
    // succeeds afterwards.
    r.seek(4);
    const char* past = "BinaryReader: read past end";
    expect_refused(
        r, [&] { r.read_u16(); }, past);
    expect_refused(
        r, [&] { r.read_i16(); }, past);
    expect_refused(
        r, [&] { r.read_u32(); }, past);
    expect_refused(
        r, [&] { r.read_bytes(2); }, past);
    expect_refused(
        r, [&] { r.skip(2); }, past);
    // Lengths near the top of the range must not wrap around the bounds check.
    expect_refused(
        r, [&] { r.skip(std::numeric_limits<std::uint64_t>::max()); }, past);
    // Here pos 4 plus max minus 2 wraps to 1, which would pass a plain pos + n <= size check
    // against 5.
    expect_refused(
        r, [&] { r.read_bytes(std::numeric_limits<std::uint64_t>::max() - 2); }, past);
    // The refusals above left pos at 4, so the last byte is still readable.
    EXPECT_EQ(r.read_u8(), 5);
    expect_refused(
        r, [&] { r.read_u8(); }, past);
}

TEST(BinaryReader, SeekAllowsTheEndButNotBeyond) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    BinaryReader r(bytes);
    // Seeking exactly to the size is allowed and leaves nothing remaining.
    r.seek(3);
    EXPECT_EQ(r.remaining(), 0u);
    r.seek(1);
    expect_refused(
        r, [&] { r.seek(4); }, "BinaryReader: seek past end");
    expect_refused(
        r, [&] { r.seek(std::numeric_limits<std::uint64_t>::max()); },
        "BinaryReader: seek past end");
    // From 1, a skip of 2 lands exactly on the end, which is allowed.
    r.skip(2);
    EXPECT_EQ(r.pos, 3u);
}

TEST(BinaryReader, EmptyInputHasNothingToRead) {
    const std::vector<std::uint8_t> none;
    BinaryReader r(none);
    EXPECT_EQ(r.remaining(), 0u);
    // Zero-length moves and reads are accepted even on empty input.
    r.seek(0);
    r.skip(0);
    EXPECT_TRUE(r.read_bytes(0).empty());
    expect_refused(
        r, [&] { r.read_u8(); }, "BinaryReader: read past end");
}

}  // namespace
}  // namespace zephon::game
