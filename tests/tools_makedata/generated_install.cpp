/*
 * Builds one generated installation, HD twin included, on the first call to generated_install()
 * and hands the same copy to every later caller in the process. Its folder sits below the system
 * temporary folder and carries the process id, so separate test processes never share it. A Google
 * Test environment registered at load time deletes that folder when the tests finish.
 */
#include "tests/tools_makedata/generated_install.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "tools/makedata/installation.h"

namespace zephon::tools::testing {

std::filesystem::path scratch_folder(const std::string& name) {
    // The process id and the name together keep two test processes from sharing a folder;
    // remove_all before create_directories empties a folder left behind by an earlier process with
    // the same id.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("oq-makedata-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

const GeneratedInstall& generated_install() {
    // A function-local static is built once, on the first call, even when tests call from several
    // threads.
    static const GeneratedInstall install = [] {
        GeneratedInstall g;
        g.root = scratch_folder("full");
        InstallResult r = write_installation({g.root, true, "", ""});
        // ADD_FAILURE is non-fatal, so tests still receive the root and whatever files were
        // reported.
        if (!r.ok) ADD_FAILURE() << r.error;
        g.files = r.files;
        return g;
    }();
    return install;
}

// The shared installation is removed when the test program ends.
class RemoveGeneratedInstall : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        // The path is rebuilt to match scratch_folder("full"); the error_code overload keeps
        // teardown from throwing.
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("oq-makedata-" + std::to_string(::getpid()) + "-full"),
                                    ec);
    }
};
// Google Test takes ownership of the environment and runs its TearDown after all tests.
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new RemoveGeneratedInstall);

}  // namespace zephon::tools::testing
