#pragma once
// A minimal PNG writer: 8-bit RGB, no filtering, deflate in stored blocks. The sheets it
// writes are large but need no compression library.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zephon::tools {

// `rgb` holds width x height x 3 bytes, rows top to bottom. False when the file cannot be
// written.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace zephon::tools
