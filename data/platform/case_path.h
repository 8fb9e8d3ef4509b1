#pragma once
// The 1997 game was made for a file system that ignores case; an installation copied to
// Linux may be stored in any case. These helpers find files without regard to case.
#include <filesystem>

namespace zephon::game {

// The existing path that matches `path` without regard to ASCII case, resolved one
// component at a time with an exact match preferred; `path` unchanged when nothing
// matches. Never throws.
std::filesystem::path resolve_case(const std::filesystem::path& path);

// Whether `path` exists, compared without regard to case. Any failure counts as absent.
bool exists_nocase(const std::filesystem::path& path);

// ASCII-only case-insensitive comparison, the one the game's names need.
bool equals_nocase(std::string_view a, std::string_view b);

}  // namespace zephon::game
