#include "data/platform/case_path.h"

#include <string>

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool exists_exact(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

// The entry of `folder` named like `name` without regard to case. Several entries that
// differ only in case resolve to the smallest name, so the choice never depends on the
// order the directory happens to list them in.
bool find_entry_nocase(const fs::path& folder, const std::string& name, fs::path& found) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return false;
    std::string best;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string entry = it->path().filename().string();
        if (equals_nocase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    if (best.empty()) return false;
    found = folder / best;
    return true;
}

}  // namespace

bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

fs::path resolve_case(const fs::path& path) {
    if (path.empty() || exists_exact(path)) return path;

    fs::path current = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        const std::string name = part.string();
        if (name.empty()) continue;
        fs::path next = current / part;
        if (name == "." || name == ".." || exists_exact(next)) {
            current = std::move(next);
            continue;
        }
        if (!find_entry_nocase(current, name, next)) return path;
        current = std::move(next);
    }
    return current;
}

bool exists_nocase(const fs::path& path) { return exists_exact(resolve_case(path)); }

}  // namespace zephon::game
