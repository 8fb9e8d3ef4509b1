#pragma once
// Whole-file reading: every reader of the game's files loads the file in one piece and
// walks it with a BinaryReader. Failures are std::runtime_error naming the path.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zephon::game {

// Every byte of the file, found without regard to case. Throws "cannot open file: ",
// "cannot determine size of file: " or "short read: " followed by the path given.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

// A raw sample file (".RSS"): signed 16-bit little-endian samples, no header; an odd
// final byte is ignored.
std::vector<std::int16_t> read_rss(const std::filesystem::path& path);

}  // namespace zephon::game
