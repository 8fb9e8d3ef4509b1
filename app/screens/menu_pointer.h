#pragma once
// The animated menu pointer shared by the setup screens: it rests on its first frame and,
// every few seconds, plays its animation once, one frame per drawn frame. The state lives in
// the application's MenuCursor so the animation runs on from one screen to the next.
#include <SDL3/SDL.h>

#include <cstdint>

namespace zephon::game {

class AssetStore;
struct MenuCursor;

struct PointerHold {
    std::int64_t base = 2;    // seconds
    std::int64_t spread = 2;  // seconds
};

// Advances the pointer for a frame at `seconds` (whole seconds of the application clock) and
// draws it with its hotspot at (x, y). Nothing without frames of "cursor1".
void draw_menu_pointer(SDL_Renderer* renderer, AssetStore& assets, MenuCursor& cursor,
                       std::uint64_t seconds, const PointerHold& hold, float x, float y);

}  // namespace zephon::game
