/*
 * Returns the root of the classic or HD sample installation under ZEPHON_TEST_INSTALLS, checking
 * that it holds a DATA folder on every call.
 */
#include "tests/support/sample_install.h"

#include <stdexcept>
#include <system_error>

namespace zephon::test {

const std::filesystem::path& sample_install(bool hd) {
    static const std::filesystem::path classic =
        std::filesystem::path(ZEPHON_TEST_INSTALLS) / "classic";
    static const std::filesystem::path with_hd = std::filesystem::path(ZEPHON_TEST_INSTALLS) / "hd";
    const std::filesystem::path& root = hd ? with_hd : classic;
    std::error_code ec;
    // The error_code form makes an unreadable path count as missing instead of throwing
    // filesystem_error.
    if (!std::filesystem::is_directory(root / "DATA", ec))
        throw std::runtime_error("sample installation missing (the build generates it): " +
                                 root.string());
    return root;
}

}  // namespace zephon::test
