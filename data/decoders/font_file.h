#pragma once
// FON: the game's front-end bitmap font ("FONT6.FON"), a table of 1-bit glyphs indexed by
// byte value. Each glyph is unpacked into one coverage byte per pixel.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zephon::game {

struct FontGlyph {
    std::int32_t width = 0;              // as stored; 0 or negative is an empty glyph
    std::vector<std::uint8_t> coverage;  // width x height, 255 = ink, 0 = none
};

struct FontFile {
    std::int32_t height = 0;
    std::int32_t spacing = 0;
    std::vector<FontGlyph> glyphs;
};

// Faults throw std::runtime_error ("qffont: implausible header", "qffont: glyph bitmap
// past end", "qffont: glyphs too large") or the cursor's std::out_of_range, their texts
// preceded by "<path>: ".
FontFile read_fon(const std::filesystem::path& path);
FontFile parse_fon(const std::uint8_t* data, std::uint64_t size);

}  // namespace zephon::game
