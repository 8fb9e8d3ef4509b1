#include "data/platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <random>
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

// A fresh name beside `dest` for one write's temporary file. Another copy of the program
// may be replacing the same file at this moment: a shared name would let the second
// writer truncate the first one's file just before the first renames it into place.
fs::path temp_name_beside(const fs::path& dest) {
    thread_local std::mt19937 random(std::random_device{}());
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    fs::path temp = dest;
    temp += suffix;
    return temp;
}

// Creates this write's own temporary file beside `dest` (never one that exists, a
// leftover of a crash or another writer's); null with errno set when none can be made.
std::FILE* create_temp_beside(const fs::path& dest, fs::path& temp) {
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temp = temp_name_beside(dest);
        if (std::FILE* file = create_for_writing(temp)) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

// Writes, flushes to the disk and closes `file`; the first error met.
std::error_code write_whole(std::FILE* file, std::string_view content) {
    std::error_code error;
    if (std::fwrite(content.data(), 1, content.size(), file) != content.size()) {
        error = last_error();
    }
    if (!flush_to_disk(file) && !error) error = last_error();
    if (std::fclose(file) != 0 && !error) error = last_error();
    return error;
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

        fs::path temp;
        std::FILE* file = create_temp_beside(dest, temp);
        if (file == nullptr) return failed(false, last_error());
        ReplaceResult result{true, true, {}};
        if (const std::error_code error = write_whole(file, content)) result = failed(true, error);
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
