#pragma once
// Starting a campaign: the picker of campaign files, the campaign's rounds becoming the
// application's round list, and the two start notices.
#include <filesystem>

#include "app/screens/campaign_notices.h"

namespace zephon::game {

// The modal picker; a window close in it, or in the start notices, goes no further.
void run_campaign_picker(const CampaignScreens& screens);
// A file that cannot be read, or has no rounds, starts nothing and shows nothing. The start
// notices show the screens' menu picture, never the board: no round of the campaign exists.
void start_campaign(const CampaignScreens& screens, const std::filesystem::path& path);
void cancel_campaign(const CampaignState& campaign);

}  // namespace zephon::game
