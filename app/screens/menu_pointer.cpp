/*
 * Advances and draws the shared menu pointer. cursor.hold_until is a whole-second deadline: before
 * it, a running animation steps once per call until it wraps to frame 0 and rests there. Once the
 * deadline passes, the animation restarts at frame 1 and a new deadline is drawn.
 */
#include "app/screens/menu_pointer.h"

#include "app/menu_cursor.h"
#include "presentation/asset_store.h"

namespace zephon::game {

void draw_menu_pointer(SDL_Renderer* renderer, AssetStore& assets, MenuCursor& cursor,
                       std::uint64_t seconds, const PointerHold& hold, float x, float y) {
    const FrameList frames = assets.misc.sequence("cursor1");
    const auto n = static_cast<std::uint64_t>(frames.size());
    if (n == 0) return;
    if (seconds < cursor.hold_until) {
        if (cursor.frame != 0) cursor.frame = (cursor.frame + 1) % n;
    } else {
        // The new hold is base plus a random 0 to spread - 1 seconds: base 2 and spread 2 give two
        // or three seconds.
        cursor.frame = 1 % n;
        std::uint64_t extra = 0;
        if (hold.spread >= 2) {
            cursor.random_state = cursor.random_state * 1664525u + 1013904223u;
            extra = (cursor.random_state >> 16) % static_cast<std::uint64_t>(hold.spread);
        }
        cursor.hold_until = seconds + extra + (hold.base >= 1 ? std::uint64_t(hold.base) : 0);
    }
    const SpriteFrame& frame = frames[cursor.frame % n];
    // The state has already advanced, so the timing does not depend on whether anything is drawn.
    if (renderer == nullptr || frame.texture == nullptr) return;
    const SDL_FRect rect{x - float(frame.hotspot_x), y - float(frame.hotspot_y), float(frame.width),
                         float(frame.height)};
    SDL_RenderTexture(renderer, frame.texture, nullptr, &rect);
}

}  // namespace zephon::game
