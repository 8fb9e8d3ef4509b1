#pragma once
// One drawable step of an animation sequence. Frame lists never own their textures: the
// animation set does, so lists must be rebuilt whenever their set is rebuilt.
#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

namespace zephon::game {

struct SpriteFrame {
    SDL_Texture* texture = nullptr;  // classic texture; may be null (nothing to draw)
    std::int32_t width = 0;          // the classic frame's size: the size drawn in both
    std::int32_t height = 0;         // artwork modes
    std::int32_t hotspot_x = 0;      // drawn at (anchor x - hotspot_x, anchor y - hotspot_y)
    std::int32_t hotspot_y = 0;
    std::int32_t dx = 0;  // the step's offset, 0 where the lookup ignores offsets
    std::int32_t dy = 0;
    SDL_Texture* hd_texture = nullptr;  // used instead of texture while HD artwork is shown
};

using FrameList = std::vector<SpriteFrame>;

}  // namespace zephon::game
