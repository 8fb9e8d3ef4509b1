#pragma once
// The scheme editor opened from the main menu (its own issue builds it; until then a
// stand-in returns at once). A window close only ends the editor.
#include <cstdint>
#include <filesystem>

#include "presentation/screen_context.h"

namespace zephon::game {

class GameApp;
struct Scheme;

struct SchemeEditorArgs {
    ScreenContext context;
    std::uint32_t* seed = nullptr;  // the first application seed
    Scheme* scheme = nullptr;
    GameApp* app = nullptr;
    std::filesystem::path* scheme_path = nullptr;
};

void run_scheme_editor(SchemeEditorArgs& args);

}  // namespace zephon::game
