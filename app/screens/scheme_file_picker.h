#pragma once
// The scheme file picker: the ".SCH" files of a folder with their scheme names.
#include <SDL3/SDL.h>

#include <filesystem>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

class AssetStore;

struct SchemePickResult {
    bool quit = false;  // the window was closed
    std::filesystem::path path;
    bool chosen = false;
};

// The modal picker over `folder` with the backdrop picture behind the list.
SchemePickResult run_scheme_picker(const ScreenContext& context,
                                   const std::filesystem::path& folder,
                                   const std::string& backdrop);

}  // namespace zephon::game
