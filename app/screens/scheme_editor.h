#pragma once
// The scheme editor opened from the main menu: its menu, the editing sessions and the saving
// of edited schemes. A window close ends the editor only; the main menu carries on.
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
