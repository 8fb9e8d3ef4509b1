#include "data/texts/scheme_search.h"

#include "data/platform/case_path.h"
#include "data/texts/text_fields.h"

namespace zephon::game {
namespace fs = std::filesystem;

fs::path scheme_folder(const fs::path& install) {
    return resolve_case(resolve_case(install / "DATA") / "SCHEMES");
}

bool find_scheme(Scheme& out, const fs::path& install, const std::string& name) {
    // Cut at the last dot: a scheme stem may itself contain dots ("ARENA.V2.SCH").
    const std::string wanted = upper_ascii(std::string_view(name).substr(0, name.rfind('.')));
    if (wanted.empty()) return false;

    const fs::path folder = scheme_folder(install);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;  // no scheme folder: nothing to find
    for (const fs::directory_iterator end; it != end; ++it) {
        const fs::directory_entry& entry = *it;
        // The name first: asking for an entry's status follows its link, and one broken
        // entry (a link loop, say) must not keep the other schemes from being found.
        const fs::path& file = entry.path();
        if (upper_ascii(file.extension().string()) != ".SCH") continue;
        if (upper_ascii(file.stem().string()) != wanted) continue;
        std::error_code status_error;
        if (!entry.is_regular_file(status_error)) continue;
        out = read_scheme(file);
        return true;
    }
    return false;
}

}  // namespace zephon::game
