/*
 * Lists a folder's entries whose extension matches without regard to ASCII case, sorted so the
 * order does not depend on how the directory lists them.
 */
#include "data/platform/folder_files.h"

#include <algorithm>
#include <system_error>

#include "data/platform/case_path.h"

namespace zephon::game {

std::vector<std::filesystem::path> files_with(const std::filesystem::path& folder,
                                              std::string_view extension) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // A failed open or step sets ec and ends the loop, keeping what was gathered.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (equals_nocase(it->path().extension().string(), extension)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zephon::game
