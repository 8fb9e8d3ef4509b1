/*
 * Shows the campaign notices through one modal loop, run_notice, which polls the keys, checks an
 * optional deadline, keeps the music going and redraws the backdrop and the notice every frame.
 * Each show_ function first takes its texts from the asset store's message table, with English
 * fallbacks when there is no store. It then hands run_notice a drawing closure that reads those
 * strings by reference, so they live as the caller's locals for the whole loop. The completion and
 * failure boxes share show_campaign_message, while the activation and prepare notices draw their
 * own layouts.
 */
#include "app/screens/campaign_notices.h"

#include <algorithm>
#include <functional>

#include "app/app_clock.h"
#include "app/screens/scheme_file_picker.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/board/board_view.h"
#include "presentation/ui/widget_boxes.h"
#include "presentation/ui/widget_drawing.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

// How long the prepare notice stays up. show_campaign_prepare adds it to the current tick count,
// so run_notice compares against an absolute deadline.
constexpr std::uint64_t kPrepareMs = 2000;
constexpr int kClick = 20;

// The message text for the id, or the fallback when the context has no asset store.
std::string text(const ScreenContext& context, int id, const std::string& fallback) {
    return context.assets != nullptr ? context.assets->text(id, fallback) : fallback;
}

// Null without an asset store; callers hand the result straight to the panel drawing.
const Picture* panel_picture(const ScreenContext& context) {
    return context.assets != nullptr ? &context.assets->picture("WINZ") : nullptr;
}

// The shared notice loop over the menu picture when one is named, else over the match;
// `deadline_ms` 0 means no time-out.
std::uint8_t run_notice(const ScreenContext& context, const MatchBackdrop& backdrop,
                        const std::string& menu_picture, const std::function<void()>& draw_notice,
                        std::uint64_t deadline_ms) {
    // The loop is left only from inside it: by a quit, a closing key or the deadline.
    for (;;) {
        SDL_Event event;
        // Only key-down events count, and mouse and other events are dropped. Every key, held
        // repeats included, plays the click before the closing keys are checked.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            if (context.sound != nullptr) context.sound->play(kClick);
            const SDL_Keycode k = event.key.key;
            if (k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_SPACE || k == SDLK_KP_ENTER)
                return 0;
        }
        // This is checked after the whole queue is drained, so a quit seen in the same frame still
        // returns the window-closed result rather than 0.
        if (deadline_ms != 0 && app_ticks_ms() >= deadline_ms) return 0;
        pump_music(context.sound);
        // Without a renderer nothing is drawn, but the keys, the deadline and the music still run,
        // so the notice can still close.
        if (SDL_Renderer* renderer = context.renderer) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            // A named menu picture comes first. The match is drawn only when both its view and its
            // simulation exist; otherwise only the black clear lies behind the notice.
            if (!menu_picture.empty())
                draw_backdrop_picture(renderer, context.assets, menu_picture);
            else if (backdrop.board_view != nullptr && backdrop.simulation != nullptr)
                backdrop.board_view->draw_frame(backdrop.simulation->world, 1.0f);
            draw_notice();
            app_present(renderer);
        }
        app_delay_ms(2);
    }
}

}  // namespace

// Example: a title 60 px wide and a body 150 px wide give max(80, 150) + 64 = 214. With a 12 px
// line height the panel is 6 * 12 + 64 = 136 high. Note that centred_rect takes the height before
// the width.
SDL_FRect activation_panel_rect(const BitmapFont* font, const std::string& title,
                                const std::string& body) {
    const int lh = ui_line_height(font);
    const int w = std::max(ui_text_width(font, title), ui_text_width(font, body));
    const float width = float(std::max(80, w) + 64);
    const float height = float(6 * lh + 64);
    return centred_rect(height, width);
}

std::uint8_t show_campaign_activated(const CampaignNoticeArgs& args) {
    app_report("campaign activated");
    const ScreenContext& context = args.context;
    // Both strings are fetched once, outside the loop, and the closure reads them every frame.
    const std::string title = text(context, 95, "NOTE!");
    const std::string body = text(context, 1210, "Campaign Mode Activated!");
    return run_notice(
        context, args.backdrop, args.menu_picture,
        [&] {
            // The panel is worked out again every frame from the same texts, so it does not move.
            const SDL_FRect panel = activation_panel_rect(context.font, title, body);
            draw_panel(context.renderer, panel, panel_picture(context));
            const UiContext ui{context.renderer, context.font};
            const int lh = ui_line_height(context.font);
            const OutlineColours colours{240, 248, 252, 0, 0, 0};
            auto centred = [&](const std::string& line, float y) {
                const int w = ui_text_width(context.font, line);
                const float x = panel.x + float((int(panel.w) - w) / 2);
                draw_text(ui, line, SDL_FPoint{x, y}, colours);
            };
            centred(title, panel.y + float(lh + 32));
            centred(body, panel.y + float(2 * lh + 34));
        },
        0);
}

std::uint8_t show_campaign_prepare(const CampaignNoticeArgs& args) {
    // campaign_name is dereferenced without a check, so the args must carry a valid pointer. An
    // empty name skips both the notice and the report.
    const std::string& name = *args.campaign.campaign_name;
    if (name.empty()) return 0;
    app_report("campaign prepare");
    const ScreenContext& context = args.context;
    const std::string prepare = text(context, 1230, "Prepare to begin Campaign!");
    // This is worked out once. Without a usable font the loop still waits for its 2000 ms or a
    // key, but draws only the backdrop.
    const bool font = context.font != nullptr && !context.font->glyphs.empty();
    return run_notice(
        context, args.backdrop, args.menu_picture,
        [&] {
            if (!font) return;
            // The positions are fixed on screen: the round name in white at y 200, and the prepare
            // line tinted 24 px below it.
            context.font->draw(context.renderer, name, 220, 200, TextStyle{255, 255, 255, 1.0f});
            context.font->draw(context.renderer, prepare, 220, 224, TextStyle{255, 220, 80, 1.0f});
        },
        app_ticks_ms() + kPrepareMs);
}

std::uint8_t show_campaign_message(const ScreenContext& context, const MatchBackdrop& backdrop,
                                   const std::string& title, const std::string& body) {
    const std::string button = text(context, 27, " Ok ");
    // The empty menu picture means every message box is drawn over the match.
    return run_notice(
        context, backdrop, {},
        [&] {
            draw_message_box(UiContext{context.renderer, context.font}, panel_picture(context),
                             DialogText{&title, &body, &button}, DialogStyle{164, 0, 0, false});
        },
        0);
}

// Both end notices reuse the message box and differ only in their text ids and fallbacks.
std::uint8_t show_campaign_complete(const CampaignNoticeArgs& args) {
    app_report("campaign complete");
    return show_campaign_message(
        args.context, args.backdrop, text(args.context, 1220, "Congratulations!"),
        text(args.context, 1225, "You made it through the whole campaign!"));
}

std::uint8_t show_campaign_failed(const CampaignNoticeArgs& args) {
    app_report("campaign failed");
    return show_campaign_message(args.context, args.backdrop, text(args.context, 1240, "Oh Well!"),
                                 text(args.context, 1245, "Campaign unsuccessful!"));
}

}  // namespace zephon::game
