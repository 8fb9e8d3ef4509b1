/*
 * Lists the scheme files of one folder and lets the player pick one with keys or mouse. enter
 * filters the listing, reads each scheme's name once, and measures the rows. Key and mouse
 * handlers pass input to the FileList, whose non-zero answer ends the picker. run_scheme_picker
 * drives this in its own event loop until done is set or the window closes, and turns the final
 * state into a SchemePickResult.
 */
#include "app/screens/scheme_file_picker.h"

#include <exception>

#include "app/app_clock.h"
#include "app/screens/list_screen_events.h"
#include "app/screens/silent_sink.h"
#include "data/texts/scheme.h"
#include "data/texts/text_fields.h"
#include "presentation/asset_store.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

constexpr int kRefusedSound = 20;

// Falls back when there is no store, so the picker can still label its rows and its notice without
// assets.
std::string store_text(const AssetStore* store, int id, const std::string& fallback) {
    return store != nullptr ? store->text(id, fallback) : fallback;
}

}  // namespace

void draw_backdrop_picture(SDL_Renderer* renderer, AssetStore* store, const std::string& name) {
    if (renderer == nullptr || store == nullptr) return;
    const Picture& picture = store->picture(name);
    if (picture.texture == nullptr) {
        SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
        SDL_RenderClear(renderer);
        return;
    }
    const SDL_FRect rect{0, 0, static_cast<float>(picture.width),
                         static_cast<float>(picture.height)};
    SDL_RenderTexture(renderer, picture.texture, nullptr, &rect);
}

// done and cancelled are reset so the same picker can be entered again. scheme_names is built from
// the entries left after the control-character filter, so it matches list.entries index for index.
void SchemeFilePicker::enter(const std::filesystem::path& folder, std::string backdrop_name) {
    backdrop = std::move(backdrop_name);
    scheme_names.clear();
    list.clear();
    done = false;
    cancelled = false;
    list.title = store_text(store, 721, "Available Scheme Files:");
    list.scan(folder, ".SCH");
    // The chosen name is stored in a line of "options.ini": a file whose name carries a
    // line break or another control character is never offered.
    std::erase_if(list.entries, [](const std::filesystem::path& path) {
        const std::u8string name = path.filename().u8string();
        return has_control_characters(std::string(name.begin(), name.end()));
    });
    scheme_names.reserve(list.entries.size());
    for (const std::filesystem::path& path : list.entries) {
        std::string name;
        try {
            name = read_scheme(path).name;
        } catch (const std::exception&) {
            // Listed all the same: the row shows that it has no name.
        }
        scheme_names.push_back(std::move(name));
    }
    // Rows are measured with the same labels draw uses, once per enter, because the labels cannot
    // change while the picker runs.
    list.measure([this](int i) { return row_label(i); });
}

// Indexes both vectors with the same row. For a file gold.sch whose scheme is named "Arena", the
// label is "GOLD.SCH: Arena".
std::string SchemeFilePicker::row_label(int row) const {
    const auto i = static_cast<std::size_t>(row);
    const std::string& name = scheme_names[i];
    return to_upper(narrow_name(list.entries[i])) + ": " +
           (name.empty() ? store_text(store, 727, "No Scheme Name") : name);
}

// With nothing listed, every key plays kRefusedSound, and only Space or the two listed legacy
// codes close the notice, always as a cancel. Otherwise the list decides: 0 keeps the picker open,
// 2 cancels, and any other value chooses.
void SchemeFilePicker::key(SDL_Keycode key, SoundSink& sound) {
    if (list.entries.empty()) {
        sound.play(kRefusedSound);
        if (key == SDLK_SPACE || legacy_key_code(key) == 13 || legacy_key_code(key) == 27)
            finish(true);
        return;
    }
    if (const std::uint8_t choice = list.key_down(key); choice != 0) finish(choice == 2);
}

// Mouse results follow the same rule as key: 0 keeps the picker open, 2 cancels, and any other
// value chooses.
void SchemeFilePicker::mouse_down(float x, float y) {
    const std::uint8_t result = list.mouse_down(x, y);
    if (result != 0) finish(result == 2);
}

void SchemeFilePicker::mouse_up(float x, float y) {
    const std::uint8_t result = list.mouse_up(x, y);
    if (result != 0) finish(result == 2);
}

std::filesystem::path SchemeFilePicker::selected_path() const {
    const std::filesystem::path* entry = list.selected_entry();
    return entry != nullptr ? *entry : std::filesystem::path();
}

// Without a usable font only the backdrop is drawn. With an empty list, the notice box takes the
// place of the list.
void SchemeFilePicker::draw(SDL_Renderer* renderer) const {
    if (renderer == nullptr) return;
    draw_backdrop_picture(renderer, store, backdrop);
    if (font == nullptr || font->glyphs.empty()) return;
    if (list.entries.empty()) {
        const std::string title = store_text(store, 95, "NOTE!");
        const std::string line = store_text(store, 720, "No Scheme files found!");
        const std::string button = store_text(store, 27, " Ok ");
        const Picture* panel = store != nullptr ? &store->picture("WINZ") : nullptr;
        draw_message_box(UiContext{renderer, font}, panel,
                         DialogText{&title, &line, &button, nullptr},
                         DialogStyle{164, 0, 0, false});
        return;
    }
    list.draw(renderer, [this](int i) { return row_label(i); });
}

SchemePickResult run_scheme_picker(const ScreenContext& context,
                                   const std::filesystem::path& folder,
                                   const std::string& backdrop_name) {
    app_report("file picker");
    SchemeFilePicker picker(context.assets, context.font);
    picker.enter(folder, backdrop_name);
    SilentSink silent;
    SoundSink& sound = sink_or(context.sound, silent);
    // Events are drained each frame. A finish stops the draining at once, leaving later events
    // queued, and one more frame is presented before the loop ends.
    while (!picker.done) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Closing the window returns at once with quit set and no path.
            if (event.type == SDL_EVENT_QUIT) return SchemePickResult{true, {}, false};
            route_list_event(context.renderer, event, picker, sound);
            if (picker.done) break;
        }
        present_list_frame(context, picker);
    }
    // A cancel or an empty list gives the default result, with quit and chosen both false.
    if (picker.cancelled || picker.list.entries.empty()) return {};
    return SchemePickResult{false, picker.selected_path(), true};
}

}  // namespace zephon::game
