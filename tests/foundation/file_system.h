#pragma once
// What a test may ask of the file system it runs on, and the few steps that take the same
// shape everywhere only with some care.
#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace zephon::test {

#ifdef _WIN32
// Windows keeps no two names that differ in case only, takes no control character in a
// name, keeps no named pipe among the files, and makes symbolic links only with a
// privilege a test run does not hold (Wine makes none at all).
inline constexpr bool kNamesDifferingInCaseCoexist = false;
inline constexpr bool kNamesMayHoldLineBreaks = false;
inline constexpr bool kTestsCanMakePipes = false;
inline constexpr bool kTestsCanMakeLinks = false;
#else
inline constexpr bool kNamesDifferingInCaseCoexist = true;
inline constexpr bool kNamesMayHoldLineBreaks = true;
inline constexpr bool kTestsCanMakePipes = true;
inline constexpr bool kTestsCanMakeLinks = true;
#endif

// Whether `a` and `b` name the same entry on this system: the same names where case tells
// names apart, the same names in any case where it does not (Windows hands back a path
// in the case it was asked for, whatever the spelling on the disk).
inline bool names_same_entry(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (kNamesDifferingInCaseCoexist) return a == b;
    const std::wstring x = a.lexically_normal().wstring();
    const std::wstring y = b.lexically_normal().wstring();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](wchar_t p, wchar_t q) {
        return std::towlower(static_cast<wint_t>(p)) == std::towlower(static_cast<wint_t>(q));
    });
}

// Renames `from` to `to` where the two may differ in case only. Wine takes such a rename
// for a rename onto the file itself and keeps the old spelling; a detour through a third
// name changes it on every system.
inline void respell(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::path detour = to;
    detour += ".respell";
    std::filesystem::rename(from, detour);
    std::filesystem::rename(detour, to);
}

// Removes a test's folder with everything in it. Windows refuses to delete a read-only
// file, so what a test made read-only is made writable again first.
inline void remove_test_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::remove_all(folder, ec) != static_cast<std::uintmax_t>(-1)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(folder, ec);
}

}  // namespace zephon::test
