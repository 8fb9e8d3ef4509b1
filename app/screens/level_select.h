#pragma once
// The level select of a local match (its own issue builds it; until then a stand-in accepts
// the choice unchanged).
#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct LevelSelectArgs {
    ScreenContext context;
    MapSelectState map;
};

// 0 accepted, 1 back, 12 the window was closed.
ScreenOutcome run_level_select(LevelSelectArgs& args);

}  // namespace zephon::game
