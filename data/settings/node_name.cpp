/*
 * Reads and writes the player's network name file, passing both ways through sanitize_node_name,
 * so a name read back and a name saved keep the same printable, length-capped form; saving
 * replaces the whole file after resolving the path's case.
 */
#include "data/settings/node_name.h"

#include <stdexcept>

#include "data/platform/case_path.h"
#include "data/platform/replace_file.h"
#include "data/settings/text_lines.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxNodeNameBytes = 39;
}

std::string sanitize_node_name(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        // The cap counts kept bytes, and trimming comes after it: 39 spaces followed by "x" stop
        // before the "x" and then trim to an empty name.
        if (kept.size() == kMaxNodeNameBytes) break;
        if (c >= 32 && c <= 126) kept.push_back(c);
    }
    return trim_blanks(kept);
}

std::optional<std::string> read_node_name(const fs::path& path) {
    const auto lines = read_text_lines(resolve_case(path));
    if (!lines) return std::nullopt;
    // A present but empty file gives an empty name, unlike an unreadable one.
    if (lines->empty()) return std::string();
    return sanitize_node_name(lines->front());
}

void save_node_name(const fs::path& path, const std::string& name) {
    const ReplaceResult result =
        replace_file_contents(resolve_case(path), sanitize_node_name(name));
    if (!result.ok) {
        throw std::runtime_error("save_node_name: cannot write " + path_text(path) + ": " +
                                 result.reason);
    }
}

}  // namespace zephon::game
