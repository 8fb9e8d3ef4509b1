#pragma once
// The scheme editor opened from the main menu: its menu, the editing sessions and the saving
// of edited schemes. A window close ends the editor and the program.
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

// False when the window was closed: the program is to end.
bool run_scheme_editor(SchemeEditorArgs& args);

}  // namespace zephon::game
