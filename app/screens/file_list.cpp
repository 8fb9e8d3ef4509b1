/*
 * Keeps the files of one folder as sorted paths with a ten-row window onto them. `first` is the
 * index of the top visible entry and `cursor` the highlighted row inside that window, so the
 * selection is entries[first + cursor]. scan fills the entries and measure sizes the label column.
 * spec gives the same geometry to both drawing and the mouse hit tests, so clicks land on the rows
 * that were drawn. Keys and mouse actions all end up adjusting first and cursor, mostly through
 * navigate.
 */
#include "app/screens/file_list.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "data/platform/log.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/ui_input.h"

namespace zephon::game {
namespace {

bool font_usable(const BitmapFont* font) { return font != nullptr && !font->glyphs.empty(); }

}  // namespace

std::string narrow_name(const std::filesystem::path& path) { return path.filename().string(); }

std::string to_upper(std::string text) {
    // The cast to unsigned char keeps bytes above 127 out of toupper's undefined negative range.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool name_less(const std::filesystem::path& a, const std::filesystem::path& b) {
    return to_upper(narrow_name(a)) < to_upper(narrow_name(b));
}

// Also drops `pressed`, so a press begun before the reset cannot complete a Done click.
void FileList::clear() {
    entries.clear();
    first = 0;
    cursor = 0;
    label_width = 0;
    pressed = 0;
}

void FileList::scan(const std::filesystem::path& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Every filesystem call here takes an error_code, so none of them throws.
    if (!fs::is_directory(folder, error)) return;
    fs::directory_iterator it(folder, error);
    const fs::directory_iterator end;
    while (!error && it != end) {
        // A separate code is used, so a file whose type cannot be read is only skipped and does
        // not end the listing.
        std::error_code kind_error;
        if (it->is_regular_file(kind_error) &&
            to_upper(it->path().filename().extension().string()) == extension) {
            entries.push_back(it->path());
        }
        it.increment(error);
    }
    // Whatever was listed before a failure is still worth offering.
    if (error)
        log_warn("listing '%s' stopped: %s", folder.string().c_str(), error.message().c_str());
    // scan appends rather than replacing, so callers clear first. The stable sort keeps directory
    // order among names that are equal once upper-cased.
    std::stable_sort(entries.begin(), entries.end(), name_less);
}

// The widest label in pixels across all entries; 0 without a font or without entries.
void FileList::measure(const RowLabel& label) {
    label_width = 0;
    if (font == nullptr) return;
    for (int i = 0; i < count(); ++i) {
        label_width = std::max(label_width, static_cast<float>(font->text_width(label(i))));
    }
}

ListBoxSpec FileList::spec() const {
    return ListBoxSpec{&title, 100, 100, label_width, kRows, count(), first, 0};
}

// This dereferences the font, so callers test it first, as takes_mouse does.
ListBoxLayout FileList::layout() const { return layout_list_box(*font, spec()); }

void FileList::draw(SDL_Renderer* renderer, const RowLabel& label) const {
    const ListBoxRects rects = draw_list_box(UiContext{renderer, font}, spec());
    // cursor is compared with the on-screen row, not with the entry index.
    const int last = std::min(first + kRows, count());
    for (int i = first; i < last; ++i) {
        const int row = i - first;
        if (row == cursor) draw_list_highlight(renderer, rects, row);
        font->draw(renderer, label(i), rects.rows_x, rects.rows_y + row * rects.row_height,
                   TextStyle{255, 255, 255, 1.0f});
    }
}

const std::filesystem::path* FileList::selected_entry() const {
    // An empty list gives index 0, which is out of range, so the result is null.
    const int index = first + cursor;
    if (index < 0 || index >= count()) return nullptr;
    return &entries[static_cast<std::size_t>(index)];
}

int FileList::find_first_letter(int ch) const {
    for (int i = 0; i < count(); ++i) {
        const std::string name = narrow_name(entries[static_cast<std::size_t>(i)]);
        if (!name.empty() && std::tolower(static_cast<unsigned char>(name[0])) == ch) return i;
    }
    return -1;
}

std::uint8_t FileList::key_down(SDL_Keycode key) {
    if (key == SDLK_W) return navigate(328), 0;
    if (key == SDLK_S) return navigate(336), 0;
    if (key == SDLK_SPACE) return 1;
    const int code = legacy_key_code(key);
    if (code == 13) return 1;
    if (code == 27) return 2;
    navigate(code);
    return 0;
}

bool FileList::navigate(int code) {
    const int n = count();
    switch (code) {
    // Home, End and the page keys move only the window; the cursor row stays where it was.
    case 327:
        if (first >= 1) first = 0;
        return true;
    case 329:
        if (first >= 1) first = std::max(first - 10, 0);
        return true;
    // With 25 entries, End puts first at 15. With ten or fewer entries n - 10 is not positive, so
    // first stays where it is.
    case 335:
        if (first < n - 10) first = n - 10;
        return true;
    // Page Down from first 12 with 25 entries gives min(22, 15) = 15.
    case 337:
        if (first < n - 10) first = std::min(first + 10, n - 10);
        return true;
    case 328:
        if (cursor > 0) {
            --cursor;
        } else if (first >= 1) {
            --first;
        }
        return true;
    // Down moves the highlight until it reaches the bottom row or the last entry, then scrolls
    // instead. With 25 entries and cursor 9, first rises until first + 10 reaches 25.
    case 336:
        if (cursor < kRows - 1 && cursor < n - 1) {
            ++cursor;
        } else if (first + kRows < n) {
            ++first;
        }
        return true;
    default: return false;
    }
}

bool FileList::takes_mouse() const { return !entries.empty() && font_usable(font); }

std::uint8_t FileList::mouse_down(float x, float y) {
    if (!takes_mouse()) return 0;
    const ListBoxLayout box = layout();
    const ListHit hit = hit_test_list_box(*font, box, kRows, SDL_FPoint{x, y});
    // Remembered so mouse_up can require the press and the release to be on the same part.
    pressed = hit.kind;
    switch (hit.kind) {
    case 1:
        // A row past the last entry keeps the old cursor but still reports 1.
        if (hit.row != cursor && hit.row < count()) cursor = hit.row;
        return 1;
    case 2: navigate(328); return 0;
    case 3: navigate(336); return 0;
    // A press in the track pages the list. Above the thumb's top it pages up, more than 14 pixels
    // below that top it pages down, and in between it does nothing.
    case 4: {
        const int thumb_top = box.y + box.thumb_top;
        const int py = static_cast<int>(y);
        if (py < thumb_top) {
            navigate(329);
        } else if (py > thumb_top + 14) {
            navigate(337);
        }
        return 0;
    }
    default: return 0;
    }
}

void FileList::mouse_motion(float x, float y, bool button_held) {
    // Hovering follows the pointer only while no button is held, so dragging away after a press
    // leaves the highlight where it was.
    if (!takes_mouse() || button_held) return;
    const ListHit hit = hit_test_list_box(*font, layout(), kRows, SDL_FPoint{x, y});
    if (hit.kind == 1 && hit.row != cursor && hit.row < count()) cursor = hit.row;
}

std::uint8_t FileList::mouse_up(float x, float y) {
    if (!takes_mouse()) return 0;
    const ListHit hit = hit_test_list_box(*font, layout(), kRows, SDL_FPoint{x, y});
    const std::uint8_t was = pressed;
    // Cleared on every release, so only a press and a release both on Done return 2.
    pressed = 0;
    return hit.kind == 5 && was == 5 ? 2 : 0;
}

}  // namespace zephon::game
