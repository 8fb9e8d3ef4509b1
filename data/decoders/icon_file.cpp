/*
 * Picks and decodes one 8-bit image from a Windows icon file. The file opens with a 6-byte head
 * (type at 2, entry count at 4), followed by 16-byte directory entries holding the width byte at 0
 * and the image offset at 12. Each image has a 40-byte bitmap header, a 1024-byte palette,
 * bottom-up pixel rows padded to four bytes and a 1-bit mask with rows padded to four bytes.
 * choose_ico_image scores the entries, decode_ico_image checks bounds and converts one, and
 * read_icon_image joins them and turns any exception into no image.
 */
#include "data/decoders/icon_file.h"

#include <exception>

#include "data/platform/whole_file.h"

namespace zephon::game {

namespace {

constexpr std::uint64_t kDirectoryStart = 6;
constexpr std::uint64_t kEntrySize = 16;
constexpr std::uint64_t kBitmapHeader = 40;
constexpr std::uint64_t kPaletteBytes = 1024;
constexpr std::int32_t kMaxSide = 256;

// No bounds check: callers must have shown that at + 1 lies inside the vector.
std::uint32_t u16_at(const std::vector<std::uint8_t>& b, std::uint64_t at) {
    return b[at] | (b[at + 1] << 8);
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::uint64_t at) {
    return u16_at(b, at) | (u16_at(b, at + 2) << 16);
}

// The image offset of entry `index`, or none when the entry or its bitmap header is not
// inside the file.
std::optional<std::uint64_t> image_offset(const std::vector<std::uint8_t>& bytes,
                                          std::size_t index) {
    const std::uint64_t entry = kDirectoryStart + kEntrySize * index;
    // The whole 16-byte entry must lie inside the file, so the offset at entry + 12 and the width
    // byte are readable.
    if (entry + kEntrySize > bytes.size()) return std::nullopt;
    const std::uint64_t offset = u32_at(bytes, entry + 12);
    // This makes the header fields read later (width at +4, height at +8, bit count at +14)
    // readable.
    if (offset + kBitmapHeader > bytes.size()) return std::nullopt;
    return offset;
}

bool is_icon_file(const std::vector<std::uint8_t>& bytes) {
    // Six bytes are needed so the entry count at offset 4 can be read; type 1 marks an icon as
    // opposed to a cursor.
    return bytes.size() > 5 && u16_at(bytes, 2) == 1;
}

}  // namespace

std::optional<std::size_t> choose_ico_image(const std::vector<std::uint8_t>& bytes) {
    if (!is_icon_file(bytes)) return std::nullopt;
    const std::size_t count = u16_at(bytes, 4);
    std::optional<std::size_t> best;
    std::uint32_t best_score = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::optional<std::uint64_t> offset = image_offset(bytes, k);
        // Offset 14 of the bitmap header is the bit count; entries of any other depth are skipped.
        if (!offset || u16_at(bytes, *offset + 14) != 8) continue;
        const std::uint32_t width = bytes[kDirectoryStart + kEntrySize * k];
        // The window icon is shown at 32 pixels, so that size is preferred over any other.
        const std::uint32_t score = width == 32 ? 10000 : (width == 0 ? 256 : width);
        // With a strict comparison a tie keeps the earlier entry: widths 16, 48 and 0 score 16, 48
        // and 256, so the third wins, while any entry of width 32 beats them all.
        if (!best || score > best_score) {
            best = k;
            best_score = score;
        }
    }
    return best;
}

std::optional<RgbaImage> decode_ico_image(const std::vector<std::uint8_t>& bytes,
                                          std::size_t index) {
    // The same checks as in choose_ico_image, so an index taken from elsewhere cannot read past
    // the directory.
    if (!is_icon_file(bytes) || index >= u16_at(bytes, 4)) return std::nullopt;
    const std::optional<std::uint64_t> offset = image_offset(bytes, index);
    if (!offset || u16_at(bytes, *offset + 14) != 8) return std::nullopt;
    const auto width = static_cast<std::int32_t>(u32_at(bytes, *offset + 4));
    // The stored height covers both the pixel rows and the mask, so it is halved; a stored height
    // of 1 or a negative one ends below 1 and is refused.
    const std::int32_t height = static_cast<std::int32_t>(u32_at(bytes, *offset + 8)) / 2;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return std::nullopt;

    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    // Rows padded to four bytes: width 30 gives 32 pixel bytes and 4 mask bytes per row, width 33
    // gives 36 and 8.
    const std::uint64_t pixel_row = (w + 3) / 4 * 4;
    const std::uint64_t mask_row = (w + 31) / 32 * 4;
    const std::uint64_t palette = *offset + kBitmapHeader;
    const std::uint64_t pixels = palette + kPaletteBytes;
    const std::uint64_t mask = pixels + pixel_row * h;
    // The palette and pixel rows lie before the mask, so this one test bounds every read in the
    // loop below.
    if (mask + mask_row * h > bytes.size()) return std::nullopt;

    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(w * h * 4);
    std::uint8_t* px = image.rgba.data();
    for (std::uint64_t y = 0; y < h; ++y) {
        const std::uint64_t file_row = h - 1 - y;  // rows are stored bottom first
        for (std::uint64_t x = 0; x < w; ++x, px += 4) {
            const std::uint64_t p = bytes[pixels + file_row * pixel_row + x];
            // Palette entries are stored blue, green, red, so the first and third bytes trade
            // places.
            px[0] = bytes[palette + 4 * p + 2];
            px[1] = bytes[palette + 4 * p + 1];
            px[2] = bytes[palette + 4 * p];
            // A set mask bit makes the pixel transparent; the most significant bit is the leftmost
            // pixel.
            const bool clear = (bytes[mask + file_row * mask_row + x / 8] >> (7 - x % 8)) & 1u;
            px[3] = clear ? 0 : 255;
        }
    }
    return image;
}

std::optional<RgbaImage> read_icon_image(const std::filesystem::path& path) {
    // The try block also covers read_file, so a missing file ends in no image as well.
    try {
        const std::vector<std::uint8_t> bytes = read_file(path);
        const std::optional<std::size_t> chosen = choose_ico_image(bytes);
        if (!chosen) return std::nullopt;
        return decode_ico_image(bytes, *chosen);
    } catch (const std::exception&) {
        // A missing or unreadable icon only means the window keeps its default one.
        return std::nullopt;
    }
}

}  // namespace zephon::game
