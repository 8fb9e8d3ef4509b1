/*
 * Writes a PNG entirely in memory. Each row gets a filter byte of 0, and the rows are packed into
 * a zlib stream. That stream is a two-byte header, one deflate block using the fixed Huffman
 * codes, and an Adler-32 of the raw rows. The stream goes into IDAT between IHDR and IEND, each
 * chunk carrying a length and a CRC-32. BitSink packs bits into bytes. literal_code and emit_match
 * turn symbols into fixed codes, and deflate_fixed decides between a literal and a match at each
 * position.
 */
#include "tools/contactsheet/png_writer.h"

#include <array>
#include <fstream>
#include <string>

namespace zephon::tools {
namespace {

// The table is built once, on the first call. Passing a previous result as crc continues a
// checksum over more data. The value is inverted on the way in and on the way out.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Big-endian, which is the order PNG lengths, sizes and CRCs use.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    // The length counts only the data. The CRC covers the four type bytes plus the data.
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

// Deflate with the fixed Huffman codes, looking for repeats only one pixel back and one
// row up: enough for sheets made of flat backgrounds and repeated rows.
class BitSink {
public:
    explicit BitSink(std::vector<std::uint8_t>& out) : out_(out) {}
    void bits(std::uint32_t v, int n) {  // least significant bit first
        for (int i = 0; i < n; ++i) put((v >> i) & 1);
    }
    void code(std::uint32_t v, int n) {  // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i) put((v >> i) & 1);
    }
    // Pads a partial byte with zero bits. This is needed at the end, or the last bits are lost.
    void flush() {
        if (used_) out_.push_back(acc_);
        acc_ = 0, used_ = 0;
    }

private:
    void put(std::uint32_t bit) {
        acc_ |= static_cast<std::uint8_t>(bit << used_);
        if (++used_ == 8) flush();
    }
    std::vector<std::uint8_t>& out_;
    std::uint8_t acc_ = 0;
    int used_ = 0;
};

// Fixed code ranges: 0–143 are 8 bits from 0x30, 144–255 are 9 bits from 0x190, 256–279 are 7 bits
// from 0, and the rest are 8 bits from 0xC0. For example, byte 65 becomes the 8-bit code 0x71.
void literal_code(BitSink& s, int v) {
    if (v < 144)
        s.code(0x30 + v, 8);
    else if (v < 256)
        s.code(0x190 + (v - 144), 9);
    else if (v < 280)
        s.code(v - 256, 7);
    else
        s.code(0xC0 + (v - 280), 8);
}

void emit_match(BitSink& s, int length, int distance) {
    static const int len_base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int len_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int dist_base[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int dist_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    // Steps down to the largest base that does not exceed the length, which must be 3 to 258. For
    // example, length 12 gives index 8 (base 11): symbol 265 plus one extra bit of value 1.
    int li = 28;
    while (len_base[li] > length) --li;
    literal_code(s, 257 + li);
    s.bits(static_cast<std::uint32_t>(length - len_base[li]), len_extra[li]);
    // For example, distance 3841 (a 1280-pixel row plus its filter byte) gives index 23 (base
    // 3073) and 10 extra bits holding 768.
    int di = 29;
    while (dist_base[di] > distance) --di;
    s.code(static_cast<std::uint32_t>(di), 5);
    s.bits(static_cast<std::uint32_t>(distance - dist_base[di]), dist_extra[di]);
}

void deflate_fixed(const std::vector<std::uint8_t>& raw, std::size_t stride,
                   std::vector<std::uint8_t>& out) {
    BitSink s(out);
    // These three header bits go least significant first, like extra bits, not like Huffman codes.
    s.bits(1, 1);  // final block
    s.bits(1, 2);  // fixed Huffman codes
    const std::size_t n = raw.size();
    for (std::size_t i = 0; i < n;) {
        int best_len = 0, best_dist = 0;
        // The two candidates are 3 bytes back, which is the previous RGB pixel, and one stride
        // back, which is the same byte in the row above. A candidate reaching before the start of
        // the data is skipped.
        for (std::size_t d : {std::size_t{3}, stride}) {
            if (d > i || d > 32768) continue;
            int len = 0;
            while (len < 258 && i + len < n && raw[i + len] == raw[i + len - d]) ++len;
            // Only a strictly longer match replaces the current best, so on a tie the 3-byte
            // distance is kept.
            if (len > best_len) best_len = len, best_dist = static_cast<int>(d);
        }
        // Deflate has no match shorter than 3, so anything shorter is written as a literal.
        if (best_len >= 3) {
            emit_match(s, best_len, best_dist);
            i += best_len;
        } else {
            literal_code(s, raw[i]);
            ++i;
        }
    }
    // Symbol 256 ends the block. The flush writes out the final partial byte.
    literal_code(s, 256);
    s.flush();
}

}  // namespace

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        // rgb must hold at least width × height × 3 bytes, or this reads past its end.
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3,
                   rgb.begin() + static_cast<std::ptrdiff_t>(y + 1) * width * 3);
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // Adler-32 of the uncompressed rows, including their filter bytes. It is appended big-endian
    // after the deflate data.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    deflate_fixed(raw, static_cast<std::size_t>(width) * 3 + 1, z);
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    // Bit depth 8 and colour type 2 (RGB), with compression, filter and interlace methods all 0.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(f);
}

}  // namespace zephon::tools
