#pragma once
// Small helpers of the settings-file tests on top of the shared temporary folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/foundation/file_replacement.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A named pipe: it exists, but reading it would wait for a writer forever.
inline void make_fifo(const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0644); }

inline void make_read_only(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
}

}  // namespace zephon::game
