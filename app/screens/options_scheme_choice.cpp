/*
 * Lets the options screen pick a scheme file. The picker lists the schemes folder under the
 * install folder, and a chosen path goes to apply_scheme_choice. That function stores the
 * upper-cased file name on the working options and tries to load the scheme of that name.
 */
#include "app/screens/options_scheme_choice.h"

#include <cctype>
#include <exception>

#include "app/screens/options_screen.h"
#include "app/screens/scheme_file_picker.h"
#include "data/platform/log.h"
#include "data/texts/scheme_search.h"
#include "data/texts/text_fields.h"

namespace zephon::game {

bool run_options_scheme_picker(OptionsContext& context, OptionsScreen& screen,
                               const std::string& backdrop) {
    // Without an install folder there is nothing to list, so the screen simply goes on.
    if (context.install_folder == nullptr) return true;
    const SchemePickResult picked =
        run_scheme_picker(context.context, scheme_folder(*context.install_folder), backdrop);
    if (picked.quit) return false;
    if (picked.chosen) apply_scheme_choice(context, screen, picked.path);
    return true;
}

void apply_scheme_choice(OptionsContext& context, OptionsScreen& screen,
                         const std::filesystem::path& chosen) {
    const std::u8string wide = chosen.filename().u8string();
    std::string name(wide.begin(), wide.end());
    // The name goes into a line of "options.ini"; one that could break the line is refused.
    if (has_control_characters(name)) {
        log_warn("scheme file name with control characters refused");
        return;
    }
    // Each byte is upper-cased on its own: "classic.sch" becomes "CLASSIC.SCH".
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    screen.working.scheme_file = name;
    screen.changed = true;
    // The name is kept and the screen marked changed even when the scheme below cannot be loaded.
    if (context.scheme == nullptr || context.install_folder == nullptr) return;
    // The list shows unreadable files too; choosing one must not end the program.
    try {
        find_scheme(*context.scheme, *context.install_folder, name);
    } catch (const std::exception& error) {
        log_warn("scheme '%s' cannot be read, keeping the current scheme: %s", name.c_str(),
                 error.what());
    }
}

}  // namespace zephon::game
