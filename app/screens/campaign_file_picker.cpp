/*
 * A picker that lists the .CAM files of a folder over a backdrop picture. enter resets it and
 * scans the folder. Key and mouse events go to the list, and the list's answers are turned into a
 * call to finish. With no files, every key plays a refusal sound, and only Escape or Enter ends
 * the picker, with finish(true).
 */
#include "app/screens/campaign_file_picker.h"

#include "presentation/asset_store.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/texture.h"
#include "presentation/ui/ui_input.h"

namespace zephon::game {
namespace {

constexpr int kRefusedSound = 20;

// Without a store the fallback text is used.
std::string store_text(const AssetStore* store, int id, const std::string& fallback) {
    return store != nullptr ? store->text(id, fallback) : fallback;
}

}  // namespace

// index must be a valid entry index; it is used unchecked.
std::string CampaignFilePicker::label(int index) const {
    return narrow_name(list.entries[static_cast<std::size_t>(index)]);
}

// The list and the done and cancelled flags are cleared before the scan, so a reused picker starts
// fresh. measure runs after the scan, so it sizes the new labels.
void CampaignFilePicker::enter(const std::filesystem::path& folder, std::string backdrop_name) {
    backdrop = std::move(backdrop_name);
    list.clear();
    done = 0;
    cancelled = 0;
    list.title = store_text(store, 1250, "Select a campaign:");
    list.scan(folder, ".CAM");
    list.measure([this](int i) { return label(i); });
}

void CampaignFilePicker::key(SDL_Keycode key, SoundSink& sound) {
    if (list.entries.empty()) {
        sound.play(kRefusedSound);
        // Legacy key codes 27 and 13 end the empty picker; any other key only plays the sound.
        const int code = legacy_key_code(key);
        if (code == 27 || code == 13) finish(true);
        return;
    }
    // A nonzero answer from the list ends the picker: 2 passes true to finish, and any other
    // nonzero answer passes false.
    if (const std::uint8_t choice = list.key_down(key); choice != 0) finish(choice == 2);
}

void CampaignFilePicker::mouse_down(float x, float y) {
    // A press answered with 1 ends the picker with finish(false); a release answered with 2 ends
    // it with finish(true).
    if (list.mouse_down(x, y) == 1) finish(false);
}

void CampaignFilePicker::mouse_motion(float x, float y, bool button_held) {
    list.mouse_motion(x, y, button_held);
}

void CampaignFilePicker::mouse_up(float x, float y) {
    if (list.mouse_up(x, y) == 2) finish(true);
}

const std::filesystem::path& CampaignFilePicker::selected_path() const {
    // A function-local static empty path lets the method return a reference even when nothing is
    // selected.
    static const std::filesystem::path empty;
    const std::filesystem::path* entry = list.selected_entry();
    return entry != nullptr ? *entry : empty;
}

void CampaignFilePicker::draw(SDL_Renderer* renderer) const {
    if (renderer == nullptr) return;
    // The backdrop is drawn at its own size from the top-left corner, and a missing texture clears
    // to a dark colour. Without a store nothing is drawn or cleared here.
    if (store != nullptr) {
        const Picture& picture = store->picture(backdrop);
        if (picture.texture != nullptr) {
            const SDL_FRect rect{0, 0, static_cast<float>(picture.width),
                                 static_cast<float>(picture.height)};
            SDL_RenderTexture(renderer, picture.texture, nullptr, &rect);
        } else {
            SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
            SDL_RenderClear(renderer);
        }
    }
    // Text is skipped when there is no font or the font has no glyphs.
    if (font == nullptr || font->glyphs.empty()) return;
    if (list.entries.empty()) {
        std::string notice = store_text(store, 1215, "No campaign files found!");
        // An empty text from the store falls back to the built-in notice.
        if (notice.empty()) notice = "No campaign files found!";
        font->draw(renderer, notice, 100, 124, TextStyle{160, 160, 160, 1.0f});
    } else {
        list.draw(renderer, [this](int i) { return label(i); });
    }
}

}  // namespace zephon::game
