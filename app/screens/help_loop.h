#pragma once
// The loops that host the help browser. One loop routes the events, closes a page whose view
// closed and draws; its callers differ only in the backdrop they draw behind the browser and
// the work they keep doing every frame.
#include <cstdint>
#include <functional>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct HelpLoopHooks {
    std::function<void()> draw_backdrop;  // after the black clear, before the browser
    std::function<void()> service;        // once per frame, before drawing
};

// The manual is on unless value 15 is present and 0.
bool online_manual_enabled(const ScreenContext& context);

// 12 when the window was closed (at once, whatever is open), else 0 when the browser closed.
std::uint8_t run_help_loop(const ScreenContext& context, const HelpLoopHooks& hooks);

struct MatchHelpArgs {
    ScreenContext context;
    MatchBackdrop backdrop;
};

// Over the frozen match at fraction 1; no tick runs while it is open.
std::uint8_t run_help_over_match(const MatchHelpArgs& args);

}  // namespace zephon::game
