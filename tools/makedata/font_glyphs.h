#pragma once
// The generated bitmap font: a proportional design, capitals and digits mostly 4 x 7 so that
// the longest fixed line the screens draw fits 640 pixels, with two descender rows, covering
// printable ASCII and the four arrow glyphs at bytes 0x18 to 0x1B (up, down, right, left).
// The font file and the text painted into pictures both come from this one table.
#include <cstdint>
#include <string_view>

namespace zephon::tools {

constexpr int kGlyphHeight = 11;  // one blank row above, 7 cap rows, 2 descender rows, 1 below
constexpr int kGlyphSpacing = 1;

struct GlyphBitmap {
    int width = 0;                      // 0: no glyph
    std::uint8_t rows[kGlyphHeight]{};  // bit 7 - x is column x
    bool ink(int x, int y) const { return (rows[y] >> (7 - x)) & 1; }
};

// The glyph of a byte; bytes without a design give an empty glyph of width 0.
const GlyphBitmap& glyph(unsigned char c);
int text_width(std::string_view s, int size = 1);

}  // namespace zephon::tools
