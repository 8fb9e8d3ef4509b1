// Stand-in bodies for functions that later parts of the program bring: each is deleted when
// its real definition lands. They do the least that keeps the program whole.
#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/net_hud.h"
#include "app/screens/campaign_notices.h"
#include "app/screens/help_browser.h"
#include "app/screens/help_loop.h"
#include "app/screens/level_select.h"
#include "app/screens/options_screen.h"
#include "app/screens/scheme_editor.h"

namespace zephon::game {

// The help over the match: closes at once.
std::uint8_t run_help_over_match(const MatchHelpArgs&) { return 0; }

// The netplay overlay: nothing to draw until the netplay front end lands.
void draw_net_hud(SDL_Renderer*, BitmapFont*, const net::NetDiagnostics&, std::uint16_t) {}

// Level select: accepts the choice unchanged.
ScreenOutcome run_level_select(LevelSelectArgs&) { return 0; }
ScreenOutcome run_options_screen(OptionsArgs&) { return 0; }
void run_scheme_editor(SchemeEditorArgs&) {}
std::uint8_t run_help_browser(const ScreenContext&) { return 0; }
std::uint8_t show_campaign_failed(const CampaignNoticeArgs&) { return 0; }
std::uint8_t show_campaign_prepare(const CampaignNoticeArgs&) { return 0; }
std::uint8_t show_campaign_complete(const CampaignNoticeArgs&) { return 0; }
// The campaign picker: says it was opened, starts nothing.
void run_campaign_picker(const CampaignNoticeArgs&) { app_report("campaign picker"); }

}  // namespace zephon::game
