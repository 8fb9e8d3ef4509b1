#pragma once
// Finding the 1997 game's installation when the command line names none.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zephon::game {

// What the search looks at. The process's own values come from `this_process_search`;
// tests fill it by hand to drive each rule.
struct GameDirSearch {
    std::optional<std::string> env_game_dir;  // "ZEPHON_GAME_DIR", when set
    // Relative names are taken from here; empty means the process's working folder, and
    // the answers then stay relative ("." and "./QUILFIRE").
    std::filesystem::path working_dir;
    std::filesystem::path exe_dir;  // may be empty when the platform cannot tell
    // The places the 1997 installer used, tried last and in order; only absolute paths
    // count, so drive-letter paths name nothing on systems without drives.
    std::vector<std::filesystem::path> fixed_dirs;
};

// The search inputs of the running process for the given executable folder.
GameDirSearch this_process_search(const std::filesystem::path& exe_dir);

// The installation folder, or an empty path when no candidate exists. The first
// candidate that exists as a folder wins; nothing inside it is checked. Never throws:
// a probe that fails for any reason counts as "not there".
std::filesystem::path find_game_dir(const GameDirSearch& search);
std::filesystem::path find_game_dir(const std::filesystem::path& exe_dir);

// The folder named by the first line of a "gamedir.txt" when it is an existing folder,
// else empty. A relative name is taken from `base` when one is given.
std::filesystem::path read_gamedir_txt(const std::filesystem::path& file,
                                       const std::filesystem::path& base = {});

}  // namespace zephon::game
