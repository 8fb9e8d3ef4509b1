#pragma once
// "nodename.ini": the player's name for networked play, alone on the file's first line.
#include <filesystem>
#include <optional>
#include <string>

namespace zephon::game {

// At most 39 bytes of printable ASCII (32 to 126): other bytes are dropped, copying
// stops at 39 kept bytes, then blanks are trimmed at both ends.
std::string sanitize_node_name(const std::string& text);

// The sanitised first line; empty when the file is missing or empty; nothing when it exists
// but cannot be read (see read_options_ini).
std::optional<std::string> read_node_name(const std::filesystem::path& path);

// Writes the sanitised name and nothing else (no line end). Throws std::runtime_error
// "save_node_name: cannot write <path>: <the system's reason>" on failure, leaving the
// old file as it was.
void save_node_name(const std::filesystem::path& path, const std::string& name);

}  // namespace zephon::game
