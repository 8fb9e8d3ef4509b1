#pragma once
// Tiny animation sets built in memory: one small opaque frame per named sequence.
#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "presentation/animation_set.h"

namespace zephon::test {

game::AnimationSet small_set(SDL_Renderer* renderer, const std::vector<std::string>& sequences);

// Whether two frame lists show the same frames (same textures, sizes, hotspots, offsets).
bool same_frames(const game::FrameList& a, const game::FrameList& b);

}  // namespace zephon::test
