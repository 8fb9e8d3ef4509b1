#pragma once
// The state machine's next-screen table: a pure function of the current screen and the
// result of its run.
#include <optional>

#include "app/bundles.h"

namespace zephon::game {

// The next screen, or none when the state machine ends: a result that is not valid, an
// outcome of 12 from any screen, or the way to ScreenId::Quit.
std::optional<ScreenId> next_screen(ScreenId current, const ScreenResult& result);

}  // namespace zephon::game
