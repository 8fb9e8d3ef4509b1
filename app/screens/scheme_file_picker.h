#pragma once
// The chooser of scheme files (".SCH") of the installation's scheme folder, each row showing
// the file name and the scheme name read from it. The scheme editor and the options' scheme
// choice both run it through run_scheme_picker.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screens/file_list.h"
#include "presentation/screen_context.h"

namespace zephon::game {

class AssetStore;
class SoundSink;

class SchemeFilePicker {
public:
    SchemeFilePicker(AssetStore* store, const BitmapFont* font) : store(store), font(font) {
        list.font = font;
    }

    // Lists the folder and reads every listed scheme once, here; a missing folder gives an
    // empty list and the notice.
    void enter(const std::filesystem::path& folder, std::string backdrop_name);
    void draw(SDL_Renderer* renderer) const;
    // "NAME.SCH: scheme name", or the no-name text for an unreadable or unnamed scheme.
    std::string row_label(int row) const;
    void key(SDL_Keycode key, SoundSink& sound);
    void mouse_down(float x, float y);
    void mouse_up(float x, float y);
    void mouse_motion(float x, float y, bool button_held) { list.mouse_motion(x, y, button_held); }
    // The entry under the cursor, or an empty path.
    std::filesystem::path selected_path() const;

    AssetStore* store;
    const BitmapFont* font;
    std::string backdrop;
    FileList list;
    std::vector<std::string> scheme_names;
    bool done = false;
    bool cancelled = false;

private:
    void finish(bool cancel) {
        done = true;
        cancelled = cancel;
    }
};

struct SchemePickResult {
    bool quit = false;  // the window was closed
    std::filesystem::path path;
    bool chosen = false;
};

// The picker's modal loop over `folder`; uses the context's store, font, sound and renderer.
SchemePickResult run_scheme_picker(const ScreenContext& context,
                                   const std::filesystem::path& folder,
                                   const std::string& backdrop_name);

// The named picture at (0, 0) in its nominal size, or a dark clear when it has no texture;
// nothing without a store.
void draw_backdrop_picture(SDL_Renderer* renderer, AssetStore* store, const std::string& name);

}  // namespace zephon::game
