#include "data/settings/game_dir.h"

#include <fstream>
#include <system_error>

#include "data/platform/case_path.h"
#include "data/platform/os_layer.h"
#include "data/settings/text_lines.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

// Follows links; a missing, unreachable or malformed path, or one the system refuses to
// look at, is simply not a folder.
bool is_existing_dir(const fs::path& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(path, ec) && !ec;
}

// A name typed by the user becomes a path; a NUL byte would silently cut the name short
// in the system calls, so such a name is no path at all.
std::optional<fs::path> user_path(const std::string& text, const fs::path& base) {
    if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
    try {
        fs::path path(std::u8string(text.begin(), text.end()));  // UTF-8, on every system
        if (!base.empty() && path.is_relative()) path = base / path;
        return path;
    } catch (const std::system_error&) {
        return std::nullopt;  // not convertible in the platform's narrow encoding
    }
}

// `name` inside `folder`, in whatever case the installation stores it.
fs::path entry_nocase(const fs::path& folder, const char* name) {
    return resolve_case(folder / name);
}

// Whether `folder` holds the game's "DATA" folder, spelled as the game spells it. Only here,
// where a folder is guessed at rather than named by the user, does the letter case count:
// a source tree or a build folder of this program holds a folder "data" of its own (the
// program's file readers), which is no installation. A folder the user names is checked
// without regard to case by the start-up.
bool holds_game_data(const fs::path& folder) { return is_existing_dir(folder / "DATA"); }

}  // namespace

GameDirSearch this_process_search(const fs::path& exe_dir) {
    GameDirSearch search;
    search.env_game_dir = environment_value("ZEPHON_GAME_DIR");
    search.exe_dir = exe_dir;
    search.fixed_dirs = {"D:/Program Files (x86)/VENTARIS/QUILFIRE",
                         "C:/Program Files (x86)/VENTARIS/QUILFIRE"};
    return search;
}

fs::path find_game_dir(const fs::path& exe_dir) {
    return find_game_dir(this_process_search(exe_dir));
}

fs::path find_game_dir(const GameDirSearch& search) {
    const fs::path& work = search.working_dir;
    const fs::path here = work.empty() ? fs::path(".") : work;

    if (search.env_game_dir) {
        const auto path = user_path(*search.env_game_dir, work);
        if (path && is_existing_dir(*path)) return *path;
    }
    if (fs::path found = read_gamedir_txt(work / "gamedir.txt", work); !found.empty()) return found;

    const fs::path& exe = search.exe_dir;
    if (!exe.empty()) {
        if (fs::path found = read_gamedir_txt(exe / "gamedir.txt", work); !found.empty())
            return found;
        if (holds_game_data(exe)) return exe;
        if (fs::path found = entry_nocase(exe, "QUILFIRE"); is_existing_dir(found)) return found;
    }

    if (holds_game_data(here)) return here;
    if (fs::path found = entry_nocase(here, "QUILFIRE"); is_existing_dir(found)) return found;

    for (const fs::path& fixed : search.fixed_dirs) {
        if (fixed.is_absolute() && is_existing_dir(fixed)) return fixed;
    }
    return {};
}

// Any failure to read the pointer file only moves the search on: the checks and the stream
// report failures as values, and a path the platform cannot convert is no path.
fs::path read_gamedir_txt(const fs::path& file, const fs::path& base) {
    // Only a regular file is opened: a pipe would stall the start-up.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || ec) return {};
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    if (line.size() > 2 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    const auto path = user_path(trim_blanks(line), base);
    if (path && is_existing_dir(*path)) return *path;
    return {};
}

}  // namespace zephon::game
