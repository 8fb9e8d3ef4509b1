#pragma once
// A minimal PNG writer: 8-bit RGB, no filtering, deflate with fixed codes and short
// repeats only. It needs no compression library and suits flat, blocky sheets.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zephon::tools {

// `rgb` holds width x height x 3 bytes, rows top to bottom. False when the file cannot be
// written.
bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<std::uint8_t>& rgb);

}  // namespace zephon::tools
