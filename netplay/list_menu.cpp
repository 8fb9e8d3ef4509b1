/*
 * Implements ListMenu. run measures the widest text once, then each frame passes events to
 * handle_event and draws. spec recomputes the box position from content_width, and both drawing
 * and mouse hit-testing use it, so clicks land on the rows as drawn. selected is the only cursor:
 * every item is a visible row and the list never scrolls.
 */
#include "netplay/list_menu.h"

#include <algorithm>

#include "app/app_clock.h"
#include "netplay/list_nav.h"
#include "netplay/screen_frame.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/ui_input.h"

namespace zephon::game {

namespace {

constexpr float kMenuY = 110;
constexpr float kMinContentWidth = 260;
constexpr int kScreenWidth = 640;
constexpr OutlineColours kWhiteText{240, 248, 252, 0, 0, 0};

void play(const ScreenContext& context, int group) {
    if (context.sound != nullptr) context.sound->play(group);
}

}  // namespace

void ListMenu::measure(const BitmapFont& font) {
    // The content is at least 260 wide, or min_width if that is larger, and it grows to fit the
    // title and the longest item.
    float widest = std::max(kMinContentWidth, min_width);
    widest = std::max(widest, static_cast<float>(ui_text_width(&font, title)));
    for (const std::string& item : items)
        widest = std::max(widest, static_cast<float>(ui_text_width(&font, item)));
    content_width = widest;
}

ListBoxSpec ListMenu::spec(const BitmapFont& font) const {
    const int rows = static_cast<int>(items.size());
    // The box width as the list box computes it, so that the box is centred.
    const int box_width =
        std::max(ui_text_width(&font, title), static_cast<int>(content_width) + 16) + 20;
    return ListBoxSpec{&title, static_cast<float>((kScreenWidth - box_width) / 2),
                       kMenuY, content_width,
                       rows,   rows,
                       0,      static_cast<int>(footer.size())};
}

void ListMenu::draw(const UiContext& ui) const {
    const ListBoxRects rects = draw_list_box(ui, spec(*ui.font));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i);
        // The highlight is drawn before the row's text, so the text stays on top.
        if (row == selected) draw_list_highlight(ui.renderer, rects, row);
        const float y = rects.rows_y + static_cast<float>(row) * rects.row_height;
        ui.font->draw(ui.renderer, items[i], rects.rows_x, y, TextStyle{240, 248, 252, 1.0f});
    }
    for (std::size_t j = 0; j < footer.size(); ++j) {
        const float x = static_cast<float>((kScreenWidth - ui_text_width(ui.font, footer[j])) / 2);
        draw_text(ui, footer[j], {x, rects.footer_y + static_cast<float>(j) * rects.row_height},
                  kWhiteText);
    }
}

std::uint8_t ListMenu::handle_event(const ScreenContext& context, const SDL_Event& event) {
    const int count = static_cast<int>(items.size());
    SDL_FPoint point{};
    if (event_to_logical(context.renderer, event, &point.x, &point.y)) {
        const UiContext ui = screen_ui(context);
        const ListHit hit =
            hit_test_list_box(*ui.font, layout_list_box(*ui.font, spec(*ui.font)), count, point);
        if (event.type == SDL_EVENT_MOUSE_MOTION) {
            // Hovering selects a row only while no mouse button is held, so dragging does not move
            // the selection.
            if (event.motion.state == 0 && hit.kind == 1 && hit.row != selected && hit.row < count)
                selected = hit.row;
        } else if (event.button.button == SDL_BUTTON_LEFT) {
            if (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
                pressed = hit.kind;
                // A press on a row chooses it at once; presses on hit kinds 2 and 3 move the
                // selection by one, stopping at the ends without wrapping.
                if (hit.kind == 1) {
                    if (hit.row < count) selected = hit.row;
                    play(context, 10);
                    return kChosen;
                }
                if (hit.kind == 2 && selected > 0) --selected;
                if (hit.kind == 3 && selected < count - 1) ++selected;
            } else {
                // Backing out needs both the press and the release on hit kind 5, so a press
                // elsewhere followed by a release over it does nothing.
                const bool done = hit.kind == 5 && pressed == 5;
                pressed = 0;
                if (done) {
                    play(context, 20);
                    return kBack;
                }
            }
        }
        // Any event that maps to logical screen coordinates stops here, even when nothing was hit.
        return 0;
    }
    if (!is_key_press(event)) return 0;
    const SDL_Keycode key = event.key.key;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        play(context, 10);
        return kChosen;
    }
    if (key == SDLK_ESCAPE) {
        play(context, 20);
        return kBack;
    }
    if (key == SDLK_UP || key == SDLK_DOWN) {
        int view[2] = {0, selected};
        // Passing count as both visible and count keeps first at 0, so only the cursor moves, and
        // it stops at the first and last rows.
        list_nav_key(view, legacy_key_code(key), count, count);
        selected = view[1];
        play(context, 20);
    }
    return 0;
}

std::uint8_t ListMenu::run(const ScreenContext& context, ListMenu& menu) {
    ScreenFrame frame(context);
    // measure has to run before the first spec call, because spec reads content_width.
    menu.measure(*frame.ui().font);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kWindowClosed;
            const std::uint8_t result = menu.handle_event(context, event);
            if (result != 0) return result;
        }
        frame.begin();
        menu.draw(frame.ui());
        frame.end();
    }
}

}  // namespace zephon::game
