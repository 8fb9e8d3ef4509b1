#pragma once
// The colour files of the game folder: "COLOR.PAL" (the 256-colour palette and its lookup
// cube from 15-bit colour to the nearest entry) and the per-colour remaps ("0.RMP" to
// "9.RMP") that recolour player sprites.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/decoders/rgba_image.h"

namespace zephon::game {

struct ClassicPalette {
    bool valid = false;
    std::array<std::array<std::uint8_t, 3>, 256> rgb{};  // red, green, blue, 8-bit range
    std::array<std::uint8_t, 32768> cube{};  // index at (r>>3)*1024 + (g>>3)*32 + (b>>3)
};

struct ColourRemap {
    std::array<std::uint8_t, 256> map{};  // palette index i becomes map[i]
    std::array<std::uint8_t, 3> tint{};   // three tint percentages in file order
};

// Throws std::runtime_error "COLOR.PAL too small: <path>" or the whole-file errors.
ClassicPalette read_classic_palette(const std::filesystem::path& path);
ClassicPalette parse_classic_palette(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name);

// Snaps every pixel that is not fully transparent to the palette entry the cube gives;
// alpha, indices and the image's own palette stay. Does nothing with an invalid palette.
void quantise_to_palette(const ClassicPalette& palette, RgbaImage& image);
// The same over `pixels` pixels of four bytes (red, green, blue, alpha) in place.
void quantise_pixels(const ClassicPalette& palette, std::uint8_t* rgba, std::size_t pixels);

// Throws the cursor's std::out_of_range "<path>: BinaryReader: read past end" for a file
// shorter than 259 bytes.
ColourRemap read_remap(const std::filesystem::path& path);
ColourRemap parse_remap(const std::vector<std::uint8_t>& bytes);

}  // namespace zephon::game
