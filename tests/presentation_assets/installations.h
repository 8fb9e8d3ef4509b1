#pragma once
// Installations for the artwork-loading tests: the build's pristine sample installation per
// kind, and fresh copies (or damaged generations) that a test may damage.
#include <SDL3/SDL.h>

#include <filesystem>
#include <string>

namespace zephon::test {

// The sample installation, classic or with "DATA_HD", that the build generated. Never change
// its files.
const std::filesystem::path& pristine_install(bool hd);

// A copy of the sample installation (or one generated with the generator's damage options)
// that the test owns and may damage by hand; removed with the object.
class InstallCopy {
public:
    explicit InstallCopy(bool hd);
    InstallCopy(bool hd, const std::string& omit, const std::string& truncate);
    ~InstallCopy();
    InstallCopy(const InstallCopy&) = delete;
    InstallCopy& operator=(const InstallCopy&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
    void remove(const std::string& relative) const;
    // Cuts a file to half its length.
    void truncate(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// A fresh empty folder under the temporary folder.
std::filesystem::path make_temp_folder(const std::string& tag);

}  // namespace zephon::test
