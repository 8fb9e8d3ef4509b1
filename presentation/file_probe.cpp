#include "presentation/file_probe.h"

#include <cerrno>
#include <system_error>

#include "data/platform/case_path.h"

namespace zephon::game {

bool probe_exists(const std::filesystem::path& path) {
    // An installation may be stored in any case, so the name is matched without regard to
    // case before the test.
    const std::filesystem::path resolved = resolve_case(path);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(resolved, ec);
    if (!ec) return status.type() != std::filesystem::file_type::not_found;
    const int code = ec.value();
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        if (code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG) return false;
    }
    // Named after the test, not after the library call behind it, so that every caller's
    // message reads the same.
    throw std::filesystem::filesystem_error("exists", path, ec);
}

}  // namespace zephon::game
