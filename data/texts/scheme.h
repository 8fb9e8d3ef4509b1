#pragma once
// A scheme (".SCH"): one arena layout of the game as text records. The reader turns a
// file into a Scheme or fails with an error naming the file; the writer produces the same
// format and replaces a file only once the new text is completely on disk.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zephon::game {

struct SchemeStart {
    std::int32_t player = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t flag = 0;  // 0 or 1 after reading
    bool has_flag = false;  // the line had a fourth number

    bool operator==(const SchemeStart&) const = default;
};

struct SchemePowerup {
    std::int32_t index = 0;
    std::int32_t born_with = 0;
    std::int32_t has_override = 0;
    std::int32_t override_value = 0;
    std::int32_t forbidden = 0;
    std::string name;

    bool operator==(const SchemePowerup&) const = default;
};

struct Scheme {
    std::int32_t version = 0;
    std::string name;
    std::int32_t brick_density = 100;  // percent; the configuration builder clamps it
    std::vector<std::string> rows;     // '#' solid, ':' brick, anything else empty
    std::vector<SchemeStart> starts;
    std::vector<SchemePowerup> powerups;

    bool operator==(const Scheme&) const = default;
};

// Reads a scheme file (found without regard to case). Throws std::runtime_error whose
// text names the fault and `path`; never returns a partial record.
Scheme read_scheme(const std::filesystem::path& path);

// The text grammar of read_scheme on text already in memory; `path` only names the file
// in error messages.
Scheme parse_scheme(std::string_view text, const std::filesystem::path& path);

// The scheme as text: two comment lines, then the records, every line ending in LF.
std::string format_scheme(const Scheme& scheme);

// Writes format_scheme's text to `path` (an existing file that matches without regard to
// case is the one replaced). The old file is replaced only once the new text is
// completely on disk, so a failed write leaves the old scheme as it was. Throws
// std::runtime_error "cannot write scheme: " (no folder to write into, a folder in the
// file's place, a read-only file, no temporary file could be made) or "failed writing
// scheme: " (the text could not be written or put in place), followed by the path, ": "
// and the system's reason.
void write_scheme(const Scheme& scheme, const std::filesystem::path& path);

}  // namespace zephon::game
