/*
 * Decodes 8-bit PCX pictures into RgbaImage. read_pcx_header reads the 128-byte header and checks
 * variant and dimensions. read_pcx_memory finds the palette that ends a one-plane file, bounds the
 * picture by what the data section can hold and by the decode budget, allocates, then decodes one
 * scanline at a time through decode_pcx_line. The scanlines share one PcxLineState, so each line
 * goes on from the byte where the previous one stopped. A three-plane line holds bytes_per_line
 * red bytes, then green, then blue.
 */
#include "data/decoders/pcx.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "data/platform/whole_file.h"

namespace zephon::game {

namespace {

constexpr std::uint64_t kHeaderSize = 128;
constexpr std::uint64_t kPaletteTail = 769;  // marker byte 0x0C and 256 x RGB
constexpr std::uint8_t kPaletteMarker = 0x0C;
constexpr std::uint64_t kLongestRun = 63;

[[noreturn]] void fail(const char* fault, const std::string& name) {
    throw std::runtime_error(std::string("PCX ") + fault + ": " + name);
}

// Walks the run-length coded data section; `end` is where the section stops.
struct PcxLineState {
    const std::uint8_t* data;
    std::uint64_t pos;
    std::uint64_t end;
    // Held by reference, so the state must not outlive the caller's name string.
    const std::string& name;
};

// Fills one scanline. What is left of a run at the end of the line is dropped: the next
// line starts with the next byte of the file.
void decode_pcx_line(PcxLineState& state, std::vector<std::uint8_t>& line) {
    std::uint64_t filled = 0;
    const std::uint64_t size = line.size();
    while (filled < size) {
        if (state.pos >= state.end) fail("data ended early", state.name);
        const std::uint8_t b = state.data[state.pos++];
        // A byte whose top two bits are not both set is one literal pixel; 0xC5 followed by 0x20
        // gives five bytes of 0x20, and 0xC0 gives none.
        if ((b & 0xC0u) != 0xC0u) {
            line[filled++] = b;
            continue;
        }
        if (state.pos >= state.end) fail("RLE data ended early", state.name);
        const std::uint8_t value = state.data[state.pos++];
        const std::uint64_t n = std::min<std::uint64_t>(b & 0x3Fu, size - filled);
        std::memset(line.data() + filled, value, n);
        filled += n;
    }
}

}  // namespace

PcxHeader read_pcx_header(BinaryReader& cursor, const std::string& name) {
    const std::uint8_t manufacturer = cursor.read_u8();
    cursor.skip(1);  // version
    const std::uint8_t encoding = cursor.read_u8();
    const std::uint8_t bits = cursor.read_u8();
    // Corners are unsigned 16-bit values; xmin 0 and xmax 319 give a width of 320.
    const std::int32_t xmin = cursor.read_u16();
    const std::int32_t ymin = cursor.read_u16();
    const std::int32_t xmax = cursor.read_u16();
    const std::int32_t ymax = cursor.read_u16();
    // Bytes 12 to 64 (resolution and the 16-colour palette) are not used.
    cursor.seek(65);
    const std::uint8_t planes = cursor.read_u8();
    const std::int32_t bytes_per_line = cursor.read_u16();
    if (manufacturer != 10 || encoding != 1 || bits != 8 || (planes != 1 && planes != 3)) {
        fail("unsupported variant", name);
    }
    PcxHeader header;
    header.width = xmax - xmin + 1;
    header.height = ymax - ymin + 1;
    header.bytes_per_line = bytes_per_line;
    header.planes = planes;
    header.paletted = planes == 1;
    // A maximum below its minimum gives a width or height of 0 or less; bytes_per_line must reach
    // the width so every pixel has a byte in its plane.
    if (header.width <= 0 || header.height <= 0 || bytes_per_line < header.width) {
        fail("bad dimensions", name);
    }
    return header;
}

RgbaImage read_pcx_memory(const std::uint8_t* data, std::uint64_t size, const std::string& name) {
    if (size < kHeaderSize) fail("too small", name);
    BinaryReader cursor(data, size);
    const PcxHeader header = read_pcx_header(cursor, name);

    std::uint64_t data_end = size;
    const std::uint8_t* palette_rgb = nullptr;
    if (header.paletted) {
        if (size < kHeaderSize + kPaletteTail) fail("palette missing", name);
        // The palette is the last 769 bytes, so the run-length data stops at its marker.
        data_end = size - kPaletteTail;
        if (data[data_end] != kPaletteMarker) fail("palette marker missing", name);
        palette_rgb = data + data_end + 1;
    }
    // A two-byte run gives at most 63 bytes, so larger pictures cannot come from this data;
    // this also bounds every allocation below by the size of the file.
    const auto bpl = static_cast<std::uint64_t>(header.bytes_per_line);
    const auto planes = static_cast<std::uint64_t>(header.planes);
    const auto width = static_cast<std::uint64_t>(header.width);
    const auto height = static_cast<std::uint64_t>(header.height);
    // Worked bound: a data section of 1000 bytes allows at most (1000 / 2 + 1) * 63 = 31563
    // decoded bytes.
    if (bpl * planes * height > ((data_end - kHeaderSize) / 2 + 1) * kLongestRun) {
        fail("dimensions exceed the data section", name);
    }

    // Paletted pictures also keep one index per pixel, so they count 5 bytes per pixel instead of
    // 4.
    if (decoded_bytes(width * height, header.paletted) > kDecodeBudgetBytes) {
        fail("picture exceeds the memory limit of one file", name);
    }

    RgbaImage image;
    image.width = header.width;
    image.height = header.height;
    image.rgba.resize(width * height * 4);
    if (header.paletted) {
        image.indices.resize(width * height);
        // The fourth byte of each entry is set to 255 because whole entries are copied into rgba
        // below, where it becomes alpha.
        image.palette.resize(1024);
        for (std::size_t i = 0; i < 256; ++i) {
            std::memcpy(&image.palette[4 * i], palette_rgb + 3 * i, 3);
            image.palette[4 * i + 3] = 255;
        }
    }

    // Decoding starts right after the header, at byte 128.
    PcxLineState state{data, kHeaderSize, data_end, name};
    std::vector<std::uint8_t> line(bpl * planes);
    for (std::uint64_t y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        decode_pcx_line(state, line);
        std::uint8_t* px = image.rgba.data() + y * width * 4;
        if (header.paletted) {
            // Padding bytes between width and bytes_per_line are dropped.
            std::memcpy(image.indices.data() + y * width, line.data(), width);
            for (std::uint64_t x = 0; x < width; ++x, px += 4) {
                std::memcpy(px, &image.palette[4u * line[x]], 4);
            }
        } else {
            for (std::uint64_t x = 0; x < width; ++x, px += 4) {
                px[0] = line[x];
                // Each plane starts bytes_per_line bytes after the previous one.
                px[1] = line[bpl + x];
                px[2] = line[2 * bpl + x];
                px[3] = 255;
            }
        }
    }
    return image;
}

RgbaImage read_pcx(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    // The path text only appears in error messages.
    return read_pcx_memory(bytes.data(), bytes.size(), path.string());
}

}  // namespace zephon::game
