#pragma once
// What the tests of file replacement share: a name that cannot be replaced, and the check
// that a replacement left no temporary file behind.
#include <filesystem>
#include <string>

// A file name the system accepts but with no room left for the suffix of a temporary file
// beside it: every rewrite of such a file fails before it starts, for root too.
inline std::string name_without_room_for_a_suffix(const std::string& extension) {
    constexpr std::size_t kNameMax = 255;
    return std::string(kNameMax - 2 - extension.size(), 'L') + extension;
}

// The system's reason for such a failure. Windows' C library reports a name longer than
// the system takes as a missing file.
#ifdef _WIN32
inline constexpr const char* kNameTooLongReason = "No such file or directory";
#else
inline constexpr const char* kNameTooLongReason = "File name too long";
#endif

// Whatever the test did to the folder, no temporary file of a rewrite is left in it.
inline bool has_temp_files(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp" && entry.is_regular_file()) return true;
    }
    return false;
}
