/*
 * Tests the peer datagram codec. A parameterised table feeds hand-built datagrams to
 * decode_peer_message and checks that only the valid layouts are accepted, and that a refused
 * datagram leaves the target message untouched. Further tests pin the six-bit button packing, the
 * little-endian layout of each writer and the writers' edge cases. They also check that every
 * shared sample decodes back to its expected message. Datagrams are built with WireBytes chains,
 * so each case reads as its byte layout.
 */
#include "net/peer_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net_core/peer_messages.h"
#include "tests/net_core/wire_bytes.h"

namespace zephon::net {
namespace {

using testing::Bytes;
using testing::wire;

// One table row: a label for SCOPED_TRACE, the raw bytes, and whether the decoder must accept
// them.
struct LengthCase {
    const char* what;
    Bytes datagram;
    bool accepted;
};

// A round header body after the name: ten seat kinds and ten team flags.
testing::WireBytes header_with_name(const std::string& name, std::uint8_t declared_len) {
    // Kind 6, u32 generation, level, wins, then the declared name length, which may differ from
    // the name actually appended so that malformed cases can be built. Callers append the 20 seat
    // bytes.
    auto w = wire().u8(6).u32(7).u8(3).u8(2).u8(declared_len);
    for (char c : name) w.u8(static_cast<std::uint8_t>(c));
    return w;
}

// Kind 7, generation 1, u32 total, u32 hash, chunk count, index, then `bytes` payload bytes: a
// 15-byte header. From the cases, chunks carry 1024 bytes each and the last carries the rest. For
// total 2049 the count must be 3, index 2 carries 2049 - 2048 = 1 byte, and totals above 8192 are
// refused.
testing::WireBytes chunk(std::uint32_t total, std::uint8_t count, std::uint8_t index,
                         std::size_t bytes) {
    return wire().u8(7).u32(1).u32(total).u32(0xDEADBEEF).u8(count).u8(index).fill(bytes, 0x5A);
}

// The function-local static builds the table once, and INSTANTIATE_TEST_SUITE_P reads its size at
// registration.
const std::vector<LengthCase>& length_cases() {
    // Sizes follow the layouts. Tick inputs take 7 bytes plus one per set mask bit. A batch takes
    // 8 bytes plus count × set bits: count 3 with mask 5 (two seats) gives 8 + 6 = 14. A state
    // hash is 1 + 4 + 8 = 13 bytes. Masks above ten bits, seat bytes of 10 or more, control codes
    // above 3, count 0 and mask 0 are refused. Name bytes must lie in 32..126, with at most 32 of
    // them. Seat kinds run 0..3, and team flags may take any value.
    static const std::vector<LengthCase> cases = {
        {"empty", {}, false},
        {"kind 12", wire().u8(12).fill(5, 0), false},
        {"kind 255", wire().u8(255).fill(5, 0), false},
        {"kind 0 alone", wire().u8(0), false},
        {"tick inputs, mask 0, 7 bytes", wire().u8(0).u32(5).u16(0), true},
        {"tick inputs, mask 1, 8 bytes", wire().u8(0).u32(5).u16(1).u8(0x11), true},
        {"tick inputs, mask 1, 7 bytes", wire().u8(0).u32(5).u16(1), false},
        {"tick inputs, mask 1, 9 bytes", wire().u8(0).u32(5).u16(1).u8(1).u8(1), false},
        {"tick inputs, mask 1024", wire().u8(0).u32(5).u16(1024).u8(1), false},
        {"tick inputs, 6 bytes", wire().u8(0).u32(5).u8(0), false},
        {"state hash, 13 bytes", wire().u8(1).u32(1).u32(2).u32(3), true},
        {"state hash, 12 bytes", wire().u8(1).u32(1).u32(2).fill(3, 0), false},
        {"state hash, 14 bytes", wire().u8(1).u32(1).u32(2).u32(3).u8(0), false},
        {"batch, 7 bytes", wire().u8(2).u32(1).u8(1).u8(0), false},
        {"batch, count 3, mask 5, 14 bytes", wire().u8(2).u32(1).u8(3).u16(5).fill(6, 0), true},
        {"batch, one byte too few", wire().u8(2).u32(1).u8(3).u16(5).fill(5, 0), false},
        {"batch, one byte too many", wire().u8(2).u32(1).u8(3).u16(5).fill(7, 0), false},
        {"batch, count 0", wire().u8(2).u32(1).u8(0).u16(1), false},
        {"batch, mask 0", wire().u8(2).u32(1).u8(1).u16(0), false},
        {"batch, mask 1024", wire().u8(2).u32(1).u8(1).u16(1024).u8(0), false},
        {"batch, 255 ticks of ten seats", wire().u8(2).u32(1).u8(255).u16(1023).fill(2550, 0),
         true},
        {"direct hello", wire().u8(3).u32(9).u8(1), true},
        {"direct hello, 5 bytes", wire().u8(3).u32(9), false},
        {"direct hello, 7 bytes", wire().u8(3).u32(9).u8(1).u8(0), false},
        {"probe", wire().u8(4).u32(9).u8(0), true},
        {"probe, 7 bytes", wire().u8(4).u32(9).u8(0).u8(0), false},
        {"link hello", wire().u8(9).u32(9).u8(1), true},
        {"link hello, 5 bytes", wire().u8(9).u32(9), false},
        {"seat dropped, seat 9", wire().u8(5).u8(9).u32(100), true},
        {"seat dropped, seat 10", wire().u8(5).u8(10).u32(100), false},
        {"seat dropped, 7 bytes", wire().u8(5).u8(1).u32(100).u8(0), false},
        {"hub lost, seat 9", wire().u8(11).u8(9).u32(100), true},
        {"hub lost, seat 10", wire().u8(11).u8(10).u32(100), false},
        {"control, code 1", wire().u8(10).u8(1).u32(0), true},
        {"control, code 3", wire().u8(10).u8(3).u32(0), true},
        {"control, code 4", wire().u8(10).u8(4).u32(0), false},
        {"control, 5 bytes", wire().u8(10).u8(0).fill(3, 0), false},
        {"ack, seat 9", wire().u8(8).u32(1).u32(2).u8(9), true},
        {"ack, seat 10", wire().u8(8).u32(1).u32(2).u8(10), false},
        {"ack, 9 bytes", wire().u8(8).u32(1).u32(2), false},
        {"ack, 11 bytes", wire().u8(8).u32(1).u32(2).u8(0).u8(0), false},
        {"header, empty name", header_with_name("", 0).fill(20, 0), true},
        {"header, 32-byte name", header_with_name(std::string(32, 'A'), 32).fill(20, 1), true},
        {"header, name length 33 matching the length",
         header_with_name(std::string(33, 'A'), 33).fill(20, 0), false},
        {"header, name shorter than declared", header_with_name("AB", 3).fill(20, 0), false},
        {"header, 7 bytes", wire().u8(6).u32(7).u8(3).u8(2), false},
        {"header, name byte 127", header_with_name("A\x7F", 2).fill(20, 0), false},
        {"header, name control byte", header_with_name("A\x1F", 2).fill(20, 0), false},
        {"header, name bytes 32 and 126", header_with_name(" ~", 2).fill(20, 0), true},
        {"header, seat kind 4", header_with_name("A", 1).fill(9, 3).u8(4).fill(10, 0), false},
        {"header, team flags of any value", header_with_name("A", 1).fill(10, 3).fill(10, 0xFF),
         true},
        {"chunk, 14 bytes", wire().u8(7).u32(1).u32(1).u32(0).u8(1), false},
        {"chunk, total 0", chunk(0, 0, 0, 0), false},
        {"chunk, total 8193", chunk(8193, 9, 0, 1024), false},
        {"chunk, total 8192, last chunk", chunk(8192, 8, 7, 1024), true},
        {"chunk, total 2049, index 2 of 3", chunk(2049, 3, 2, 1), true},
        {"chunk, total 2049, index 0 of 3", chunk(2049, 3, 0, 1024), true},
        {"chunk, total 2049, count 2", chunk(2049, 2, 1, 1024), false},
        {"chunk, total 2049, index 3 of 3", chunk(2049, 3, 3, 0), false},
        {"chunk, one byte too many", chunk(2049, 3, 2, 2), false},
        {"chunk, one byte too few", chunk(10, 1, 0, 9), false},
    };
    return cases;
}

// The parameter is an index into length_cases(), not the case itself.
class PeerCodecLengths : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PeerCodecLengths, AcceptsExactlyTheValidLayouts) {
    const LengthCase& c = length_cases()[GetParam()];
    SCOPED_TRACE(c.what);
    // Starting from filled_message means any field written by a refused decode shows in the
    // comparison below.
    const PeerMessage before = testing::filled_message();
    PeerMessage m = before;
    // This is fatal so that the checks below, which assume the decode's outcome, never run on the
    // wrong branch.
    ASSERT_EQ(decode_peer_message(c.datagram.data(), c.datagram.size(), m), c.accepted);
    if (c.accepted) {
        // On acceptance only the kind is checked here; field values are covered by
        // EveryWriterDecodesBackToItsFields.
        EXPECT_EQ(static_cast<std::uint8_t>(m.kind), c.datagram[0]);
    } else {
        EXPECT_EQ(m, before);  // a refused datagram writes nothing
    }
}

// One instance per table row, named Table/PeerCodecLengths.AcceptsExactlyTheValidLayouts/<index>.
INSTANTIATE_TEST_SUITE_P(Table, PeerCodecLengths,
                         ::testing::Range<std::size_t>(0, length_cases().size()));

TEST(PeerCodec, InputBytesFollowTheMaskedSeatsTickByTick) {
    // Count 3, mask 0x005: per tick seat 0 then seat 2.
    const Bytes datagram =
        wire().u8(2).u32(40).u8(3).u16(0x005).u8s({0x01, 0x02, 0x04, 0x08, 0x10, 0xFF});
    PeerMessage m;
    ASSERT_TRUE(decode_peer_message(datagram.data(), datagram.size(), m));
    ASSERT_EQ(m.kind, PeerMessageKind::InputBatch);
    EXPECT_EQ(m.batch.first_tick, 40u);
    EXPECT_EQ(m.batch.seat_mask, 0x005);
    ASSERT_EQ(m.batch.frames.size(), 3u);
    // The six bytes run tick by tick: seat 0 then seat 2 for tick 0, and so on. The final 0xFF
    // comes back as 0x3F because only bits 0..5 hold buttons.
    const std::uint8_t expected[3][2] = {{0x01, 0x02}, {0x04, 0x08}, {0x10, 0x3F}};
    for (std::size_t t = 0; t < 3; ++t) {
        for (std::size_t seat = 0; seat < 10; ++seat) {
            // Seats outside mask 0x005 decode with no buttons pressed.
            const std::uint8_t want = seat == 0 ? expected[t][0] : seat == 2 ? expected[t][1] : 0;
            EXPECT_EQ(pack_buttons(m.batch.frames[t][seat]), want)
                << "tick " << t << " seat " << seat;
        }
    }
}

TEST(PeerCodec, InputByteBits) {
    const sim::SeatInput all = unpack_buttons(0xFF);  // bits 6 and 7 ignored
    EXPECT_TRUE(all.up && all.down && all.left && all.right && all.button1 && all.button2);
    EXPECT_EQ(pack_buttons(all), 0x3F);
    EXPECT_EQ(unpack_buttons(0xC0), sim::SeatInput{});
    sim::SeatInput one;
    // The array order is the bit order: up is bit 0 and button2 is bit 5.
    bool* flags[] = {&one.up, &one.down, &one.left, &one.right, &one.button1, &one.button2};
    for (int bit = 0; bit < 6; ++bit) {
        // Reset so that exactly one flag is set on each pass.
        one = {};
        *flags[bit] = true;
        EXPECT_EQ(pack_buttons(one), 1 << bit);
        EXPECT_EQ(unpack_buttons(static_cast<std::uint8_t>(1 << bit)), one);
    }
}

TEST(PeerCodec, WritersLayOutTheirBytesLittleEndian) {
    // Kind 1, then the u32 and the u64, each low byte first.
    EXPECT_EQ(encode_state_hash(0x01020304, 0x1122334455667788ull),
              (Bytes{1, 4, 3, 2, 1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    EXPECT_EQ(encode_direct_hello(0xA0B0C0D0, 1), (Bytes{3, 0xD0, 0xC0, 0xB0, 0xA0, 1}));
    // The writer copies the flag byte (7) without turning it into 1; the decoder reads any
    // non-zero value as true.
    EXPECT_EQ(encode_probe(5, 7), (Bytes{4, 5, 0, 0, 0, 7}));  // flag byte as given
    EXPECT_EQ(encode_link_hello(6, 0), (Bytes{9, 6, 0, 0, 0, 0}));
    // In seat dropped the seat byte comes before the u32: 0x0100 is written as 0, 1, 0, 0.
    EXPECT_EQ(encode_seat_dropped(9, 0x0100), (Bytes{5, 9, 0, 1, 0, 0}));
    EXPECT_EQ(encode_control(3, 0), (Bytes{10, 3, 0, 0, 0, 0}));
    EXPECT_EQ(encode_hub_lost(2, 7), (Bytes{11, 2, 7, 0, 0, 0}));
    // Two u32 values, then the seat byte last.
    EXPECT_EQ(encode_config_ack(1, 2, 3), (Bytes{8, 1, 0, 0, 0, 2, 0, 0, 0, 3}));

    RoundHeader header;
    // 8 header bytes + 32 name bytes + 10 seat kinds + 10 team flags = 60.
    header.name = std::string(40, 'N');  // only the first 32 bytes go out
    header.generation = 0x0A0B0C0D;
    header.level = 4;
    header.wins = 5;
    header.seat_kind = {1, 2, 3, 0, 0, 0, 0, 0, 0, 1};
    header.seat_team[9] = 1;
    const Bytes h = encode_round_header(header);
    ASSERT_EQ(h.size(), 60u);
    // Byte 7 is the written name length, 32, not the string's 40.
    EXPECT_EQ(Bytes(h.begin(), h.begin() + 8), (Bytes{6, 0x0D, 0x0C, 0x0B, 0x0A, 4, 5, 32}));
    // The seat kinds start at offset 8 + 32 = 40, so h[40] is seat 0's kind (1), h[49] is seat 9's
    // kind and h[59] is seat 9's team flag.
    EXPECT_EQ(h[40], 1);
    EXPECT_EQ(h[49], 1);
    EXPECT_EQ(h[59], 1);

    ConfigChunk c;
    c.generation = 2;
    c.total_size = 3;
    c.blob_hash = 0x01020304;
    c.chunk_count = 1;
    c.chunk_index = 0;
    c.bytes = {7, 8, 9};
    EXPECT_EQ(encode_config_chunk(c),
              (Bytes{7, 2, 0, 0, 0, 3, 0, 0, 0, 4, 3, 2, 1, 1, 0, 7, 8, 9}));

    // Mask 0x202 selects seats 1 and 9. Each tick writes seat 1's byte, then seat 9's: tick 0
    // gives 0x01 (up), 0x00, and tick 1 gives 0x00, 0x20 (button2).
    std::vector<sim::InputFrame> frames(2);
    frames[0][1].up = true;
    frames[1][9].button2 = true;
    frames[1][4].left = true;  // outside the mask: not sent
    EXPECT_EQ(encode_input_batch(77, 0x202, frames),
              (Bytes{2, 77, 0, 0, 0, 2, 0x02, 0x02, 0x01, 0x00, 0x00, 0x20}));
}

TEST(PeerCodec, HeaderWithAnUnprintableNameIsWrittenAndRefused) {
    RoundHeader header;
    header.name = "tab\there";
    const Bytes h = encode_round_header(header);
    // A name under 32 bytes is written at its own length: 8 header bytes + 20 seat bytes + 8 name
    // bytes = 36. The writer does not check the tab, but the decoder refuses it.
    EXPECT_EQ(h.size(), 28 + header.name.size());
    PeerMessage m;
    EXPECT_FALSE(decode_peer_message(h.data(), h.size(), m));
}

TEST(PeerCodec, BatchCountByteMatchesTheFramesWritten) {
    // 300 frames exceed what the one-byte count can hold.
    const std::vector<sim::InputFrame> frames(300);
    Bytes out;
    // The session never sends that many; in a debug build the writer stops the caller.
    EXPECT_DEBUG_DEATH(out = encode_input_batch(1, 0x001, frames), "");
#ifdef NDEBUG
    // In a release build the writer stops at 255 ticks: 8 header bytes + 255 ticks × one seat =
    // 263, with count byte 255, and that datagram decodes.
    ASSERT_EQ(out.size(), 8u + 255u);
    EXPECT_EQ(out[5], 255);
    PeerMessage m;
    EXPECT_TRUE(decode_peer_message(out.data(), out.size(), m));
#endif
}

TEST(PeerCodec, EveryWriterDecodesBackToItsFields) {
    for (const auto& sample : testing::sample_datagrams()) {
        SCOPED_TRACE(sample.what);
        // Decoding into filled_message means a write to another kind's group makes the message
        // differ from sample.expected.
        PeerMessage m = testing::filled_message();
        ASSERT_TRUE(decode_peer_message(sample.datagram.data(), sample.datagram.size(), m));
        testing::expect_fields(sample, m);
    }
}

TEST(PeerCodec, FlagBytesAreTrueForAnyNonZeroValue) {
    // Kinds 3, 4 and 9 share one 6-byte layout: the kind, a u32 and a flag byte.
    for (std::uint8_t kind : {3, 4, 9}) {
        for (std::uint8_t flag : {0, 1, 2, 0x80, 0xFF}) {
            const Bytes d = wire().u8(kind).u32(1).u8(flag);
            PeerMessage m;
            ASSERT_TRUE(decode_peer_message(d.data(), d.size(), m));
            // Select the flag field of the group that this kind decodes into.
            const bool got = kind == 3   ? m.direct_hello.from_guest
                             : kind == 4 ? m.probe.reply
                                         : m.link_hello.heard;
            EXPECT_EQ(got, flag != 0) << "kind " << int{kind} << " flag " << int{flag};
        }
    }
}

}  // namespace
}  // namespace zephon::net
