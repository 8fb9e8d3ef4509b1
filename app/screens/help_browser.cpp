/*
 * Runs the help browser in one of three states: a notice box (manual disabled or no files), the
 * list of .QF files in the store's game folder, or an open page shown through `view`. enter must
 * come first, since it scans the folder and sets the flags. After that, key, the mouse methods and
 * draw each check page_open first, then the notice case, then the list. Pages open through
 * open_selected, and `closed` is set by Escape, by the notice's keys or by the Done button, for
 * the owner's loop to see.
 */
#include "app/screens/help_browser.h"

#include <algorithm>

#include "presentation/asset_store.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/ui_input.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

constexpr int kRefusedSound = 20;

bool font_usable(const BitmapFont* font) { return font != nullptr && !font->glyphs.empty(); }

std::string store_text(const AssetStore* store, int id, const std::string& fallback) {
    return store != nullptr ? store->text(id, fallback) : fallback;
}

}  // namespace

// Rows are labelled with the bare file name.
std::string HelpBrowser::label(int index) const {
    return narrow_name(list.entries[static_cast<std::size_t>(index)]);
}

void HelpBrowser::enter(bool online_manual) {
    list.clear();
    page_open = false;
    closed = false;
    // Without a store nothing is scanned, so with the manual on, the empty list brings up the "No
    // help files found!" notice.
    disabled = !online_manual;
    if (!online_manual || store == nullptr) return;
    list.title = store->text(600, "Available help files:");
    list.scan(store->game_dir, ".QF");
    list.measure([this](int i) { return label(i); });
}

void HelpBrowser::draw(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    // An open page takes over the screen and needs no list font.
    if (page_open) {
        view.draw(renderer);
        return;
    }
    if (!font_usable(font)) return;
    if (disabled || list.entries.empty()) {
        draw_notice(renderer);
        return;
    }
    list.draw(renderer, [this](int i) { return label(i); });
}

void HelpBrowser::draw_notice(SDL_Renderer* renderer) const {
    const Picture* panel = store != nullptr ? &store->picture("WINZ") : nullptr;
    const std::string line1 = store_text(store, 95, "NOTE!");
    const std::string line2 = disabled ? store_text(store, 5, "Online manual disabled.")
                                       : store_text(store, 4, "No help files found!");
    const std::string button = store_text(store, 27, " Ok ");
    draw_message_box(UiContext{renderer, font}, panel, DialogText{&line1, &line2, &button},
                     DialogStyle{252, 80, 80, false});
}

// The listed entry's own path is opened: rebuilding it from the stem would find another
// file, or none, where the file system keeps case.
void HelpBrowser::open_selected() {
    const std::filesystem::path* entry = list.selected_entry();
    if (entry == nullptr) return;
    view.load_file(*entry);
    page_open = true;
}

void HelpBrowser::key(SDL_Keycode key, SoundSink& sound) {
    if (page_open) {
        view.key(key);
        return;
    }
    // In the notice state every key sounds the refusal, and only Return, Escape or Space close the
    // browser.
    if (disabled || list.entries.empty()) {
        sound.play(kRefusedSound);
        const int code = legacy_key_code(key);
        if (code == 13 || code == 27 || key == SDLK_SPACE) closed = true;
        return;
    }
    // Space is tested before legacy_key_code, so it opens the entry just as Return does.
    if (key == SDLK_SPACE) {
        open_selected();
        return;
    }
    const int code = legacy_key_code(key);
    if (code == 0) {
        // SDL's letter keycodes are the lower-case ASCII letters, which is what find_first_letter
        // compares against after lower-casing each name.
        if (key < SDLK_A || key > SDLK_Z) return;
        const int index = list.find_first_letter(static_cast<int>(key));
        const int n = list.count();
        // Letter jumps apply only to lists longer than ten. With 25 entries and a match at 20,
        // first becomes min(15, 20) = 15 and the cursor row becomes 5.
        if (n > FileList::kRows && index >= 0) {
            list.first = std::min(n - FileList::kRows, index);
            list.cursor = index - list.first;
        }
        return;
    }
    if (code == 13) {
        open_selected();
    } else if (code == 27) {
        closed = true;
    } else {
        list.navigate(code);
    }
}

bool HelpBrowser::takes_mouse() const {
    // The mouse is ignored while a page is open or a notice is shown; the notice closes only by
    // key.
    return !page_open && !disabled && !list.entries.empty() && font_usable(font);
}

void HelpBrowser::mouse_down(float x, float y) {
    // A single press on the row area opens a page at once. A press on an empty row opens the entry
    // already highlighted.
    if (takes_mouse() && list.mouse_down(x, y) == 1) open_selected();
}

void HelpBrowser::mouse_motion(float x, float y, bool button_held) {
    if (takes_mouse()) list.mouse_motion(x, y, button_held);
}

void HelpBrowser::mouse_up(float x, float y) {
    if (takes_mouse() && list.mouse_up(x, y) == 2) closed = true;
}

}  // namespace zephon::game
