#pragma once
// Golden images for drawing tests: the render target is read back and compared with a
// checked-in PNG. On a mismatch the actual image and a difference image are written into
// the build folder. ZEPHON_REGEN_GOLDEN=1 rewrites the checked-in PNG instead.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace zephon::test {

// `golden` is relative to the source tree, e.g. "tests/presentation/golden/font.png".
// `tolerance` is the largest difference allowed per channel: 0 (exact) unless the drawing
// goes through SDL's blending code, whose CPU-specific paths may round differently.
::testing::AssertionResult matches_golden(SDL_Renderer* renderer, const std::string& golden,
                                          int tolerance = 0);

}  // namespace zephon::test
