#include "data/platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <system_error>

#include "data/platform/os_layer.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

ReplaceResult failed(bool created, std::error_code error) {
    return {false, created, error.message()};
}

ReplaceResult failed(bool created, std::errc error) {
    return failed(created, std::make_error_code(error));
}

// The error the last failed C library call left behind.
std::error_code last_error() { return {errno, std::generic_category()}; }

ReplaceResult write_whole(const fs::path& path, std::string_view content) {
    std::FILE* file = open_for_writing(path);
    if (file == nullptr) return failed(false, last_error());
    std::error_code error;
    if (std::fwrite(content.data(), 1, content.size(), file) != content.size()) {
        error = last_error();
    }
    if (!flush_to_disk(file) && !error) error = last_error();
    if (std::fclose(file) != 0 && !error) error = last_error();
    if (error) return failed(true, error);
    return {true, true, {}};
}

}  // namespace

ReplaceResult replace_file_contents(const fs::path& target, std::string_view content) {
    try {
        std::error_code ec;
        fs::path dest = target;
        if (fs::is_symlink(fs::symlink_status(dest, ec))) {
            dest = fs::weakly_canonical(dest, ec);
            if (ec) return failed(false, ec);
        }
        const fs::file_status old = fs::status(dest, ec);
        const bool existed = old.type() != fs::file_type::not_found;
        if (existed) {
            if (ec) return failed(false, ec);
            if (old.type() == fs::file_type::directory) {
                return failed(false, std::errc::is_a_directory);
            }
            if (old.type() == fs::file_type::regular &&
                (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
                return failed(false, std::errc::permission_denied);
            }
        }

        fs::path temp = dest;
        temp += ".tmp";
        // A leftover from an earlier crash goes first; removing (not opening) it also keeps
        // a stale link there from redirecting the write.
        fs::remove(temp, ec);
        ReplaceResult result = write_whole(temp, content);
        if (result.ok && existed) fs::permissions(temp, old.permissions(), ec);  // best effort
        if (result.ok) {
            if (!move_into_place(temp, dest, ec)) result = failed(true, ec);
        }
        if (!result.ok) fs::remove(temp, ec);
        return result;
    } catch (const std::exception& e) {
        return {false, true, e.what()};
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
