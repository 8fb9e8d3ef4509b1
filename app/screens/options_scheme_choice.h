#pragma once
// The scheme file choice of the options screen: a chosen file becomes the working scheme file
// name at once and its scheme the current one.
#include <filesystem>
#include <string>

namespace zephon::game {

struct OptionsContext;
class OptionsScreen;

// False when the window was closed in the picker: the program is to end.
bool run_options_scheme_picker(OptionsContext& context, OptionsScreen& screen,
                               const std::string& backdrop);

// What a choice does: the file name, upper-cased, becomes the working scheme file name, and
// the scheme of that name is loaded. A file that cannot be read is logged and leaves the
// current scheme alone.
void apply_scheme_choice(OptionsContext& context, OptionsScreen& screen,
                         const std::filesystem::path& chosen);

}  // namespace zephon::game
