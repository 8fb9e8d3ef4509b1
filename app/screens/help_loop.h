#pragma once
// The help browser as a modal page over the frozen match.
#include <cstdint>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct MatchHelpArgs {
    ScreenContext context;
    MatchBackdrop backdrop;
};

// 12 when the window was closed, else 0. No tick runs while it is open.
std::uint8_t run_help_over_match(const MatchHelpArgs& args);

}  // namespace zephon::game
