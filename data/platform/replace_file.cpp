#include "data/platform/replace_file.h"

#include <cstdio>

#include "data/platform/os_layer.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

bool write_whole(const fs::path& path, std::string_view content) {
    std::FILE* file = open_for_writing(path);
    if (file == nullptr) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    ok = flush_to_disk(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

bool replace_file_contents(const fs::path& target, std::string_view content) {
    try {
        std::error_code ec;
        fs::path dest = target;
        if (fs::is_symlink(fs::symlink_status(dest, ec))) {
            dest = fs::weakly_canonical(dest, ec);
            if (ec) return false;
        }
        const fs::file_status old = fs::status(dest, ec);
        const bool existed = old.type() != fs::file_type::not_found;
        if (existed) {
            if (ec || old.type() == fs::file_type::directory) return false;
            if (old.type() == fs::file_type::regular &&
                (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
                return false;
            }
        }

        fs::path temp = dest;
        temp += ".tmp";
        // A leftover from an earlier crash goes first; removing (not opening) it also keeps
        // a stale link there from redirecting the write.
        fs::remove(temp, ec);
        bool ok = write_whole(temp, content);
        if (ok && existed) fs::permissions(temp, old.permissions(), ec);  // best effort
        if (ok) {
            fs::rename(temp, dest, ec);
            ok = !ec;
        }
        if (!ok) fs::remove(temp, ec);
        return ok;
    } catch (...) {
        return false;
    }
}

std::string path_text(const fs::path& path) {
    try {
        return path.string();
    } catch (...) {
        const std::u8string utf8 = path.u8string();
        return std::string(utf8.begin(), utf8.end());
    }
}

}  // namespace zephon::game
