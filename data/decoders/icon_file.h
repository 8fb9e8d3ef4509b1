#pragma once
// The window icon: one 8-bit palette image picked from a Windows icon file ("QF95.ICO").
// Any fault simply means no icon, so nothing here throws.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "data/decoders/rgba_image.h"

namespace zephon::game {

// The directory entry to use: among the entries whose image has an 8-bit header inside
// the file, the widest (width 0 counting as 256), except that 32 pixels wins outright.
// None when the file is no icon file or has no such image.
std::optional<std::size_t> choose_ico_image(const std::vector<std::uint8_t>& bytes);

// Decodes directory entry `index` into RGBA (mask bits make pixels transparent); none when
// the entry is unusable.
std::optional<RgbaImage> decode_ico_image(const std::vector<std::uint8_t>& bytes,
                                          std::size_t index);

// The chosen image of the icon file at `path`; none when the file is missing or holds no
// usable 8-bit image.
std::optional<RgbaImage> read_icon_image(const std::filesystem::path& path);

}  // namespace zephon::game
