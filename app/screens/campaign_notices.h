#pragma once
// The notices between the rounds of a round list (the campaign issue builds them; until
// then stand-ins return 0).
#include <cstdint>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct CampaignNoticeArgs {
    ScreenContext context;
    CampaignState campaign;
    MatchBackdrop backdrop;
};

// Each: 12 when the window was closed, else 0.
std::uint8_t show_campaign_failed(const CampaignNoticeArgs& args);
std::uint8_t show_campaign_prepare(const CampaignNoticeArgs& args);
std::uint8_t show_campaign_complete(const CampaignNoticeArgs& args);

// The campaign file picker opened from player setup; a chosen campaign replaces the round
// list. A window close only ends the picker.
void run_campaign_picker(const CampaignNoticeArgs& args);

}  // namespace zephon::game
