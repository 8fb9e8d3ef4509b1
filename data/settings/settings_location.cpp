#include "data/settings/settings_location.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "data/platform/case_path.h"
#include "data/platform/log.h"
#include "data/platform/os_layer.h"
#include "data/platform/replace_file.h"
#include "data/settings/text_lines.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

// The errors with which a folder turns away every new file: no leave to write in it, or a
// disk that takes no writes. Any other failure is the save's own to report.
bool refuses_new_files(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

// Begins the player's own copy as a copy of `installed`, whose lines other than the ones a
// save sets must survive the move.
void begin_own_copy(const fs::path& installed, const fs::path& own, const std::error_code& why) {
    std::error_code ec;
    fs::create_directories(own.parent_path(), ec);
    if (ec)
        throw std::runtime_error("cannot make " + path_text(own.parent_path()) + ": " +
                                 ec.message());
    const fs::path source = resolve_case(installed);
    const auto lines = read_text_lines(source);
    if (!lines) throw std::runtime_error("cannot read " + path_text(source));
    if (!lines->empty()) {
        std::string text;
        for (const std::string& line : *lines) text += line + "\n";
        const ReplaceResult copied = replace_file_contents(own, text);
        if (!copied.ok)
            throw std::runtime_error("cannot write " + path_text(own) + ": " + copied.reason);
    }
    log_info("%s: the installation's folder takes no new files (%s); kept in %s from now on",
             path_text(installed.filename()).c_str(), why.message().c_str(),
             path_text(own).c_str());
}

}  // namespace

fs::path own_settings_copy(const fs::path& installed, const fs::path& user_dir) {
    if (user_dir.empty()) return {};
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::absolute(installed.parent_path(), ec), ec);
    if (ec) folder = fs::absolute(installed.parent_path(), ec).lexically_normal();
    fs::path::string_type root = folder.root_name().native();
    std::erase_if(root, [](fs::path::value_type c) { return c == ':' || c == '/' || c == '\\'; });
    fs::path own = user_dir / "OpenQuillfire";
    if (!root.empty()) own /= root;
    return own / folder.relative_path() / installed.filename();
}

fs::path settings_file_to_read(const fs::path& installed) {
    const fs::path own = own_settings_copy(installed, user_settings_dir());
    return !own.empty() && exists_nocase(own) ? own : installed;
}

fs::path settings_file_to_write(const fs::path& installed) {
    const fs::path own = own_settings_copy(installed, user_settings_dir());
    if (own.empty()) return installed;
    if (exists_nocase(own)) return own;
    const std::error_code refused = try_file_beside(resolve_case(installed));
    if (!refuses_new_files(refused)) return installed;
    begin_own_copy(installed, own, refused);
    return own;
}

}  // namespace zephon::game
