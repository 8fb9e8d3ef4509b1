#include "tests/tools_makedata/generated_install.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "tools/makedata/installation.h"

namespace zephon::tools::testing {

std::filesystem::path scratch_folder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("oq-makedata-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

const GeneratedInstall& generated_install() {
    static const GeneratedInstall install = [] {
        GeneratedInstall g;
        g.root = scratch_folder("full");
        InstallResult r = write_installation({g.root, true, "", ""});
        if (!r.ok) ADD_FAILURE() << r.error;
        g.files = r.files;
        return g;
    }();
    return install;
}

std::vector<std::filesystem::path> files_with(const std::filesystem::path& dir,
                                              const std::string& ext) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string e = entry.path().extension().string();
        std::transform(e.begin(), e.end(), e.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (e == ext) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The shared installation is removed when the test program ends.
class RemoveGeneratedInstall : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("oq-makedata-" + std::to_string(::getpid()) + "-full"),
                                    ec);
    }
};
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new RemoveGeneratedInstall);

}  // namespace zephon::tools::testing
