#pragma once
// One generated installation (with the HD twin) shared by every test of the process.
#include <filesystem>
#include <string>
#include <vector>

#include "data/platform/folder_files.h"

namespace zephon::tools::testing {

struct GeneratedInstall {
    std::filesystem::path root;
    std::vector<std::string> files;  // relative paths the generator reports
};

const GeneratedInstall& generated_install();

// A fresh, empty scratch folder below the system's temporary folder.
std::filesystem::path scratch_folder(const std::string& name);

// Files of a folder with the given extension, sorted by name.
using game::files_with;

}  // namespace zephon::tools::testing
