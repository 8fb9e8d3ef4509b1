#pragma once
// One text-with-images page (a help or topic page, the credits) shown as a scrolling column
// inside a framed panel, with inline pictures and a footer of buttons. The owner feeds it
// keys and leaves its loop once the view is closed.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/texts/rich_text.h"

namespace zephon::game {

class AssetStore;
class BitmapFont;
struct ScreenContext;

class TextView {
public:
    static constexpr int kColumnX = 54;
    static constexpr int kTop = 54;
    static constexpr int kRightLimit = 586;
    static constexpr int kBandBottom = 398;
    static constexpr int kPageHeight = 344;
    static constexpr int kFooterY = 408;

    TextView(AssetStore* assets, BitmapFont* font) : assets(assets), font(font) {}

    // Reads "<name>.QF" of the game folder; "CREDITS" also gets the program's own credits.
    // False (after a logged line) when the file could not be read: the page stays empty.
    bool load(const std::string& name);
    // Reads the file at `path`; its stem plays the name's part (the log line, the credits).
    bool load_file(const std::filesystem::path& path);
    void draw(SDL_Renderer* renderer);
    void key(SDL_Keycode key);
    int max_scroll() const;

    // The font's line height, or 16 for an empty font.
    int line_height() const;
    // Lines in one page of the column.
    int page() const { return kPageHeight / line_height(); }

    // One document line with its pen at (54, y); text only where the line is visible.
    void draw_line(SDL_Renderer* renderer, const std::vector<RichTextRun>& line, int y,
                   bool visible);
    // The longest prefix of the text that ends by x 586, drawn when visible; returns the
    // pen x after that prefix.
    int draw_run(SDL_Renderer* renderer, const std::string& text, int pen_x, int y, bool visible);

    AssetStore* assets;
    BitmapFont* font;
    RichText lines;
    std::int32_t scroll = 0;
    bool closed = false;

private:
    bool read_page(const std::filesystem::path& path, const std::string& name);
    int draw_picture(SDL_Renderer* renderer, const std::string& name, int pen_x, int y);
};

// The program's own credits page, a text-with-images document.
const std::string& credits_text();

// One frame of a text page as its loop shows it: black, the main menu backdrop, the view.
void draw_text_page(const ScreenContext& context, TextView& view);

// The modal loop around one page: 12 when the window was closed, 1 when Esc was pressed,
// else 0.
std::uint8_t run_text_page(const ScreenContext& context, const std::string& name);

}  // namespace zephon::game
