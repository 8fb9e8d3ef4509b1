#pragma once
// The scrolling file chooser of the front end: the files of one folder with a given
// extension, sorted without regard to case, shown ten rows at a time in the list box. Owners
// supply the row labels and handle the keyboard; the list turns mouse presses, hovers and
// releases into cursor moves, scrolling, a choice or a cancel.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "presentation/ui/list_box.h"

namespace zephon::game {

class BitmapFont;

using RowLabel = std::function<std::string(int index)>;

class FileList {
public:
    static constexpr int kRows = 10;

    void clear();
    // Appends the folder's regular files whose upper-cased extension equals `extension`
    // (given upper-case, such as ".CAM") and sorts the entries. A folder that is missing or
    // not a directory changes nothing; a listing error part-way keeps what was found.
    void scan(const std::filesystem::path& folder, const std::string& extension);
    void measure(const RowLabel& label);
    ListBoxLayout layout() const;
    void draw(SDL_Renderer* renderer, const RowLabel& label) const;
    const std::filesystem::path* selected_entry() const;
    // The first entry whose name starts with `ch` once lower-cased, or -1.
    int find_first_letter(int ch) const;
    // The navigation keys the owners share, as `legacy_key_code` gives them: Home, Page Up,
    // End, Page Down, Up and Down. False for any other code.
    bool navigate(int code);
    // The keys of a picker with entries: W and S move like Up and Down, Space and Return
    // choose (1), Escape cancels (2), the navigation keys move the cursor (0).
    std::uint8_t key_down(SDL_Keycode key);
    // 1 for a press on the row area (also an empty or already selected row), else 0.
    std::uint8_t mouse_down(float x, float y);
    void mouse_motion(float x, float y, bool button_held);
    // 2 when both the press and this release were on "Done", else 0.
    std::uint8_t mouse_up(float x, float y);

    int count() const { return static_cast<int>(entries.size()); }

    const BitmapFont* font = nullptr;
    std::string title;
    std::vector<std::filesystem::path> entries;
    int first = 0;
    int cursor = 0;
    float label_width = 0;
    std::uint8_t pressed = 0;

private:
    bool takes_mouse() const;
    ListBoxSpec spec() const;
};

// The file name's bytes as the file system stores them.
std::string narrow_name(const std::filesystem::path& path);
// Every byte through the C library's toupper.
std::string to_upper(std::string text);
// Upper-cased narrow file names compared bytewise, a proper prefix first.
bool name_less(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zephon::game
