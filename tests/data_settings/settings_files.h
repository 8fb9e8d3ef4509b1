#pragma once
// Small helpers of the settings-file tests on top of the shared temporary folder.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/foundation/file_replacement.h"
#include "tests/foundation/file_system.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {

inline std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A named pipe: it exists, but reading it would wait for a writer forever. Only where
// test::kTestsCanMakePipes.
inline void make_fifo(const std::filesystem::path& path) {
#ifdef _WIN32
    throw std::logic_error("no named pipe among Windows' files: " + path.string());
#else
    ::mkfifo(path.c_str(), 0644);
#endif
}

inline void make_read_only(const std::filesystem::path& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
}

}  // namespace zephon::game
