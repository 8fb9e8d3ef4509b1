#pragma once
// The online manual: the list of the game folder's text-with-images pages (".QF"), the
// chosen page in a text view, and back to the list when the page is closed. With the manual
// switched off, or no page found, a notice stands in for the list.
#include <SDL3/SDL.h>

#include <cstdint>

#include "app/screens/file_list.h"
#include "presentation/screen_context.h"
#include "presentation/text/text_view.h"

namespace zephon::game {

class AssetStore;
class SoundSink;

class HelpBrowser {
public:
    HelpBrowser(AssetStore* store, BitmapFont* font) : store(store), font(font), view(store, font) {
        list.font = font;
    }

    void enter(bool online_manual);
    // The text view draws through non-const pointers, so drawing is not const.
    void draw(SDL_Renderer* renderer);
    void draw_notice(SDL_Renderer* renderer) const;
    void key(SDL_Keycode key, SoundSink& sound);
    void mouse_down(float x, float y);
    void mouse_motion(float x, float y, bool button_held);
    void mouse_up(float x, float y);
    void open_selected();
    // Once a frame: a page whose view closed gives the list back, cursor and scroll unchanged.
    void close_finished_page() {
        if (page_open && view.closed) page_open = false;
    }

    AssetStore* store;
    BitmapFont* font;
    TextView view;
    FileList list;
    bool page_open = false;
    bool closed = false;
    bool disabled = false;

private:
    bool takes_mouse() const;
    std::string label(int index) const;
};

// The modal browser over the main menu picture (one of the help loops): 12 when the window
// was closed, else 0.
std::uint8_t run_help_browser(const ScreenContext& context);

}  // namespace zephon::game
