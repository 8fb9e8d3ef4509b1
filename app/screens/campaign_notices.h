#pragma once
// The notices of a campaign, drawn over the frozen match: the activation note, the prepare
// notice before each round, and the completion and failure boxes. One input rule for all:
// a window close gives 12 at once, every key clicks, and Return, Escape, Space or keypad
// Enter closes with 0; the mouse does nothing.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

class BitmapFont;

// The record the campaign operations work on.
struct CampaignNoticeArgs {
    ScreenContext context;
    CampaignState campaign;
    MatchBackdrop backdrop;
    // Shown instead of the match when set: the picture behind the menus the campaign was
    // started from.
    std::string menu_picture;
};
using CampaignScreens = CampaignNoticeArgs;

// The activation note's panel: as wide as the wider text plus 64 (at least 144), six lines
// plus 64 high, centred on the screen.
SDL_FRect activation_panel_rect(const BitmapFont* font, const std::string& title,
                                const std::string& body);

std::uint8_t show_campaign_activated(const CampaignNoticeArgs& args);
// 0 at once without a round name, else after 2000 ms or a closing key.
std::uint8_t show_campaign_prepare(const CampaignNoticeArgs& args);
std::uint8_t show_campaign_message(const ScreenContext& context, const MatchBackdrop& backdrop,
                                   const std::string& title, const std::string& body);
std::uint8_t show_campaign_complete(const CampaignNoticeArgs& args);
std::uint8_t show_campaign_failed(const CampaignNoticeArgs& args);

// The campaign file picker opened from player setup; a chosen campaign replaces the round
// list, its start notices drawn over the picker's backdrop. False when the window was closed.
bool run_campaign_picker(const CampaignNoticeArgs& args);

}  // namespace zephon::game
