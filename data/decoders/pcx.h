#pragma once
// ZSoft PCX pictures: 8 bits per pixel, either one plane with a 256-colour palette at the
// end of the file or three planes (red, green, blue). Other variants are refused.
#include <cstdint>
#include <filesystem>
#include <string>

#include "data/decoders/rgba_image.h"
#include "data/platform/binary_reader.h"

namespace zephon::game {

struct PcxHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytes_per_line = 0;
    std::int32_t planes = 0;
    bool paletted = false;
};

// Faults throw std::runtime_error "PCX <fault>: <name>" (for example "PCX too small: ").
RgbaImage read_pcx(const std::filesystem::path& path);

// Decodes PCX bytes already in memory; `name` only appears in error texts.
RgbaImage read_pcx_memory(const std::uint8_t* data, std::uint64_t size,
                          const std::string& name = "<memory>");

// Reads and checks the 128-byte header (variant and dimensions).
PcxHeader read_pcx_header(BinaryReader& cursor, const std::string& name);

}  // namespace zephon::game
