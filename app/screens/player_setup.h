#pragma once
// The player setup screen before a local match (its own issue builds it; until then a
// stand-in accepts the seats as they are).
#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct PlayerSetupArgs {
    ScreenContext context;
    SetupState setup;
    CampaignState campaign;
    MatchBackdrop backdrop;
};

// 0 accepts, 1 backs out, 12 the window was closed.
ScreenOutcome run_player_setup(PlayerSetupArgs& args);

}  // namespace zephon::game
