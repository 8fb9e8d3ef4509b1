#pragma once
// Starting a campaign: the picker of campaign files, the campaign's rounds becoming the
// application's round list, and the two start notices.
#include <filesystem>

#include "app/screens/campaign_notices.h"

namespace zephon::game {

// The modal picker; false when the window was closed in it or in the start notices (the
// campaign is then cancelled and the program is to end).
bool run_campaign_picker(const CampaignScreens& screens);
// A file that cannot be read, or has no rounds, starts nothing and shows nothing. The start
// notices show the screens' menu picture, never the board: no round of the campaign exists.
// False when the window was closed on a notice.
bool start_campaign(const CampaignScreens& screens, const std::filesystem::path& path);
void cancel_campaign(const CampaignState& campaign);

}  // namespace zephon::game
