#pragma once
// The chooser of campaign files (".CAM") of the game folder over a backdrop picture. Its
// owner feeds it events until `done` and then reads `cancelled` and the chosen path.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/screens/file_list.h"

namespace zephon::game {

class AssetStore;
class SoundSink;

class CampaignFilePicker {
public:
    CampaignFilePicker(AssetStore* store, const BitmapFont* font) : store(store), font(font) {
        list.font = font;
    }

    void enter(const std::filesystem::path& folder, std::string backdrop_name);
    void draw(SDL_Renderer* renderer) const;
    void key(SDL_Keycode key, SoundSink& sound);
    void mouse_down(float x, float y);
    void mouse_motion(float x, float y, bool button_held);
    void mouse_up(float x, float y);
    // The entry under the cursor, or an empty path.
    const std::filesystem::path& selected_path() const;

    AssetStore* store;
    const BitmapFont* font;
    std::string backdrop;
    FileList list;
    std::uint8_t done = 0;
    std::uint8_t cancelled = 0;

private:
    // The two result bytes change only together.
    void finish(bool cancel) {
        done = 1;
        cancelled = cancel ? 1 : 0;
    }
    std::string label(int index) const;
};

}  // namespace zephon::game
