/*
 * Lets the user pick a campaign file in a modal list, then turns that file into the application's
 * round list. run_campaign_picker polls SDL events and draws frames until the picker is done, then
 * passes the selected path to start_campaign. start_campaign reads the file and writes its entries
 * through the CampaignState pointers. It then loads entry 0 and shows two notices over the menu
 * picture. cancel_campaign undoes that state when a notice is closed. Every function here returns
 * false only when the window was closed.
 */
#include "app/campaign.h"

#include <exception>

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "app/game_app.h"
#include "app/round_list.h"
#include "app/screens/campaign_file_picker.h"
#include "app/screens/list_screen_events.h"
#include "app/screens/silent_sink.h"
#include "data/platform/log.h"
#include "data/texts/campaign.h"
#include "data/texts/res_table.h"
#include "presentation/asset_store.h"

namespace zephon::game {
// Clears the flag, the list and the seat count that start_campaign set, so no round list remains
// active.
void cancel_campaign(const CampaignState& campaign) {
    *campaign.round_list_active = false;
    campaign.round_list->clear();
    campaign.app->round_list_seats = 0;
}

bool start_campaign(const CampaignScreens& screens, const std::filesystem::path& path) {
    CampaignState campaign = screens.campaign;
    // No round of the campaign has been built yet: the board holds whatever was there before
    // (a default World at first), so the start notices show the menus' picture instead.
    CampaignScreens notices = screens;
    notices.backdrop = MatchBackdrop{};
    Campaign file;
    try {
        file = read_campaign(path);
    } catch (const std::exception& e) {
        log_warn("campaign '%s' not started: %s", path.string().c_str(), e.what());
        return true;
    }
    // An unreadable or empty file returns true and leaves the current round list untouched:
    // nothing started, and the window is still open.
    if (file.entries.empty()) return true;
    *campaign.round_list = std::move(file.entries);
    *campaign.round_index = 0;
    // The seat count is zeroed before loading entry 0, and zeroed again with the list cleared if
    // loading fails, so a failed start ends as cancel_campaign would leave it.
    campaign.app->round_list_seats = 0;
    if (!load_round_list_entry(0, campaign)) {
        campaign.round_list->clear();
        campaign.app->round_list_seats = 0;
        return true;
    }
    *campaign.round_list_active = true;
    // The second notice is shown only when the first was not closed; either closure ends the whole
    // campaign start.
    if (show_campaign_activated(notices) == kOutcomeWindowClosed ||
        show_campaign_prepare(notices) == kOutcomeWindowClosed) {
        cancel_campaign(campaign);
        return false;
    }
    return true;
}

bool run_campaign_picker(const CampaignScreens& screens) {
    app_report("campaign picker");
    const ScreenContext& context = screens.context;
    // A static empty table keeps the reference valid when the context has no values.
    static const ValueTable no_values;
    CampaignScreens chosen = screens;
    chosen.menu_picture = glue_backdrop_name(
        (*screens.campaign.app_seed)[0], context.values != nullptr ? *context.values : no_values);
    CampaignFilePicker picker(context.assets, context.font);
    const std::filesystem::path folder =
        context.assets != nullptr ? context.assets->game_dir : std::filesystem::path();
    picker.enter(folder, chosen.menu_picture);
    SilentSink silent;
    SoundSink& sound = sink_or(context.sound, silent);
    for (;;) {
        // Checked before polling, so a choice made during the previous batch of events acts before
        // more events are read; a cancel or an empty folder starts nothing.
        if (picker.done != 0) {
            if (picker.cancelled == 0 && !picker.list.entries.empty())
                return start_campaign(chosen, picker.selected_path());
            return true;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return false;
            route_list_event(context.renderer, event, picker, sound);
        }
        present_list_frame(context, picker);
    }
}

}  // namespace zephon::game
