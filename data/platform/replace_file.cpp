#include "data/platform/replace_file.h"

#include <cerrno>
#include <chrono>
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

// How long a temporary file stands before it counts as a leftover. A save holds its
// temporary file for the moment it takes to write and flush a settings file or a scheme;
// one that has stood for minutes belongs to a save that was killed, or whose machine went
// down, before it could rename or remove it. A live save's file is never that old.
constexpr auto kLeftoverAge = std::chrono::minutes(10);

// Whether `name` is what temp_name_beside makes for a file named `own`:
// "<own>.<8 lower-case hex digits>.tmp".
bool is_temp_name_of(const fs::path::string_type& name, const fs::path::string_type& own) {
    constexpr std::size_t kSuffix = 13;  // ".01234567.tmp"
    if (name.size() != own.size() + kSuffix || name.compare(0, own.size(), own) != 0) return false;
    const fs::path::value_type* suffix = name.data() + own.size();
    if (suffix[0] != '.' || suffix[9] != '.' || suffix[10] != 't' || suffix[11] != 'm' ||
        suffix[12] != 'p') {
        return false;
    }
    for (int i = 1; i <= 8; ++i) {
        const auto c = suffix[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Removes the temporary files of earlier saves of `dest` that never finished; each save
// sweeps up after the ones before it. Failures leave the file for a later save.
void remove_leftover_temps(const fs::path& dest) {
    const fs::path folder = dest.has_parent_path() ? dest.parent_path() : fs::path(".");
    const fs::path::string_type own = dest.filename().native();
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_temp_name_of(it->path().filename().native(), own)) continue;
        std::error_code entry_error;
        if (it->symlink_status(entry_error).type() != fs::file_type::regular) continue;
        const auto written = fs::last_write_time(it->path(), entry_error);
        if (entry_error || now - written < kLeftoverAge) continue;
        fs::remove(it->path(), entry_error);
    }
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

// The file a replacement of `target` replaces: a link's destination, else `target`.
fs::path replaced_file(const fs::path& target, std::error_code& ec) {
    if (fs::is_symlink(fs::symlink_status(target, ec))) return fs::weakly_canonical(target, ec);
    ec.clear();
    return target;
}

}  // namespace

ReplaceResult replace_file_contents(const fs::path& target, std::string_view content) {
    try {
        std::error_code ec;
        const fs::path dest = replaced_file(target, ec);
        if (ec) return failed(false, ec);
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

        remove_leftover_temps(dest);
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

std::error_code try_file_beside(const fs::path& target) {
    std::error_code ec;
    const fs::path dest = replaced_file(target, ec);
    if (ec) return ec;
    fs::path temp;
    std::FILE* file = create_temp_beside(dest, temp);
    if (file == nullptr) return last_error();
    std::fclose(file);
    fs::remove(temp, ec);
    return {};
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
