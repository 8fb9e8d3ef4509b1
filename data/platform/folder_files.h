#pragma once
// Listing the files of one kind in a folder of an installation, whose names may be stored
// in any case.
#include <filesystem>
#include <string_view>
#include <vector>

namespace zephon::game {

// The entries of `folder` whose extension (".ANI") equals `extension` without regard to
// ASCII case, sorted by path. An unreadable folder gives an empty list. Never throws but
// for lack of memory.
std::vector<std::filesystem::path> files_with(const std::filesystem::path& folder,
                                              std::string_view extension);

}  // namespace zephon::game
