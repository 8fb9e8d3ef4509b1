#pragma once
// The frame shown while the start-up loads: a panel with a message, a progress bar and the
// percentage. Drawn for a progress report, never on a timer (the start-up skips reports that
// come within a frame time of the last drawn one).
#include <SDL3/SDL.h>

namespace zephon::game {

class BitmapFont;
struct Picture;

// Clears, draws and presents one frame; `fraction` is clamped to [0, 1]. An empty font
// draws the panel and the bar without text.
void draw_loading_screen(SDL_Renderer* renderer, const BitmapFont& font, const Picture* panel,
                         const char* message, float fraction);

}  // namespace zephon::game
