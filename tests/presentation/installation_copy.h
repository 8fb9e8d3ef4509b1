#pragma once
// A scratch game folder filled with chosen files of the generated sample installation (with
// its HD twin), so that a test can remove, break or replace files without touching others.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/foundation/temp_folder.h"
#include "tests/support/sample_install.h"

namespace zephon::test {

class InstallationCopy {
public:
    // Copies each relative path ("DATA/RES/WINZ.PCX") of the generated installation.
    explicit InstallationCopy(const std::vector<std::string>& files = {}) {
        for (const std::string& f : files) copy(f);
    }
    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path original(const std::string& relative) const {
        return sample_install(true) / relative;
    }
    void copy(const std::string& relative, const std::string& as = "") {
        const std::filesystem::path target = root() / (as.empty() ? relative : as);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(original(relative), target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path target = root() / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Keeps the first half of a copied file.
    void truncate(const std::string& relative) {
        const std::filesystem::path target = root() / relative;
        std::filesystem::resize_file(target, std::filesystem::file_size(target) / 2);
    }

private:
    TempFolder folder_;
};

}  // namespace zephon::test
