#pragma once
// The generic list menu of the network screens: a centred list box whose rows are chosen
// with the keys or by a press of the left mouse button, and whose "Done" button backs out.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "presentation/screen_context.h"
#include "presentation/ui/list_box.h"

namespace zephon::game {

struct ListMenu {
    static constexpr std::uint8_t kChosen = 2;
    static constexpr std::uint8_t kBack = 3;
    static constexpr std::uint8_t kWindowClosed = 4;

    std::string title;
    std::vector<std::string> items;
    std::vector<std::string> footer;  // lines centred under the rows
    float min_width = 0;              // 0 for none
    float content_width = 0;          // set when the menu starts
    int selected = 0;                 // in: the row highlighted first; out: the chosen row
    std::uint8_t pressed = 0;         // the hit kind under the last left-button press

    // Until a row is chosen (2), the player backs out (3) or the window is closed (4). A
    // deciding event ends the frame at once: later events stay queued.
    static std::uint8_t run(const ScreenContext& context, ListMenu& menu);

    // The parts of a frame, for the loop and for pictures of it.
    void measure(const BitmapFont& font);
    ListBoxSpec spec(const BitmapFont& font) const;
    void draw(const UiContext& ui) const;
    // 0 while undecided, else the result.
    std::uint8_t handle_event(const ScreenContext& context, const SDL_Event& event);
};

}  // namespace zephon::game
