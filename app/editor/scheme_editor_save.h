#pragma once
// Saving an edited scheme into the installation's scheme folder: the file-name prompt, the
// question before replacing another scheme's file, the writing itself and the notice when
// it fails.
#include <cstdint>
#include <filesystem>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

class SchemeEditor;
struct SchemeEditorArgs;

enum class SaveOutcome : std::uint8_t { Saved, Failed, WindowClosed };

struct FileNameAnswer {
    std::string name;
    bool closed = false;  // the window was closed: the name is the default
};

// The typed name, or the default for an empty one, for Esc and for a window close: the
// prompt cannot cancel the save, so a close keeps the edits under the default name.
FileNameAnswer prompt_scheme_file_name(const ScreenContext& context,
                                       const std::string& default_name);

// Asks for a file name and writes the session's scheme. Saved: the application's current
// scheme and its path are the new file's. Failed: the reason was logged and shown and
// nothing changed. `opened` is the file the session was loaded from (empty for a new
// scheme): saving back over it asks nothing. WindowClosed: the window was closed, the
// program is to end; a close at the name prompt still saves under the default name, unless
// that would replace another scheme's file, which only the question may allow (logged).
SaveOutcome save_edited_scheme(const SchemeEditorArgs& args, const SchemeEditor& editor,
                               const std::string& file_stem, const std::filesystem::path& opened);

}  // namespace zephon::game
