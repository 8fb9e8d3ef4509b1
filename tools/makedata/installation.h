#pragma once
// Writes a complete stand-in installation of the 1997 game into a folder: the same file
// names, folders and formats the program reads, with generated art, sound and text.
// The output is the same byte for byte on every run.
#include <filesystem>
#include <string>
#include <vector>

namespace zephon::tools {

struct InstallOptions {
    std::filesystem::path root;
    bool hd = false;       // also write the "DATA_HD" twin folder
    std::string omit;      // a relative path ("DATA/ANI/KFONT.ANI") to leave out
    std::string truncate;  // a relative path to cut to half its length
};

struct InstallResult {
    bool ok = false;
    std::string error;               // the first failure, when not ok
    std::vector<std::string> files;  // relative paths written, in writing order
    bool omit_matched = false;       // the named file was among the generated ones
    bool truncate_matched = false;
};

InstallResult write_installation(const InstallOptions& options);

}  // namespace zephon::tools
