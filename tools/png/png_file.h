#pragma once
// PNG files through libpng, for the contact sheet and the golden images of the tests.
// Pixels are 8-bit RGBA, rows top to bottom.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zephon::tools {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4
};

// Writes an RGBA image; false (with `error` set when given) when the file cannot be written.
bool write_png(const std::filesystem::path& path, const PngImage& image,
               std::string* error = nullptr);
// Reads any PNG libpng understands, converted to 8-bit RGBA; none when the file is missing
// or not a PNG.
std::optional<PngImage> read_png(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace zephon::tools
