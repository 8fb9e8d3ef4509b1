#pragma once
// The frame of every network menu, lobby and LAN screen. A screen owns its loop: it drains
// the events itself (so that it can stop at a decision and leave the rest queued), steps its
// network object, then draws between begin() and end(). begin() services the music, clears
// to black and draws the main menu backdrop; end() presents and paces to the display.
#include <SDL3/SDL.h>

#include "netplay/display_pacing.h"
#include "presentation/screen_context.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

class ScreenFrame {
public:
    // Takes the pacing period before the first frame; the first deadline is one period on.
    explicit ScreenFrame(const ScreenContext& context);

    void begin();
    void end();

    // The widget context of the screen's font (an empty font when the context has none).
    const UiContext& ui() const { return ui_; }
    std::uint64_t period_ns() const { return pacer_.period(); }

private:
    ScreenContext context_;
    UiContext ui_;
    DisplayPacer pacer_;
};

// A key press as the screens count them: a key-down that is not a key repeat.
inline bool is_key_press(const SDL_Event& event) {
    return event.type == SDL_EVENT_KEY_DOWN && !event.key.repeat;
}

// The widget context of a screen context, with an empty font in place of a missing one.
UiContext screen_ui(const ScreenContext& context);

}  // namespace zephon::game
