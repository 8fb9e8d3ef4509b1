/*
 * Loads one rich-text page from the game folder or from a path, appends the program's own credits
 * to the CREDITS page, and draws it as a scrolling column. Both loaders go through read_page,
 * which resets the scroll and the closed flag, parses the file, and logs and keeps an empty page
 * on any exception. key moves `scroll` by a line or by a page less one line, held within
 * 0..max_scroll. draw paints the panel, then the lines around the window, then the footer buttons;
 * text runs are cut at the right limit and pictures are clipped to the band.
 */
#include "presentation/text/text_view.h"

#include <algorithm>
#include <exception>

#include "data/platform/log.h"
#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/texture.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {
namespace {

// With an empty font, page() still divides by a positive number: 344 / 16 gives 21 lines.
constexpr int kEmptyFontLineHeight = 16;
constexpr int kExtraLines = 16;  // drawn above and below the window for tall pictures
// The picture name that draw_picture takes from the store's author photo instead of its inline
// pictures.
constexpr const char* kAuthorTag = "OPENQF_AUTHOR";

// `x` is the button's left edge along the footer row at kFooterY; these buttons are drawn here but
// not hit-tested.
struct FooterButton {
    float x;
    const char* label;
};
// 0x18 and 0x19 are the font's up and down arrows.
constexpr FooterButton kFooter[] = {
    {50, "\x18"}, {80, "\x19"}, {140, "Page \x18"}, {210, "Page \x19"}, {536, "Done"}};

// Null, glyphless or with a line height below 1: line_height falls back to 16, and draw and
// draw_run skip all text.
bool font_empty(const BitmapFont* font) {
    return font == nullptr || font->glyphs.empty() || font->line_height < 1;
}

}  // namespace

bool TextView::load(const std::string& name) {
    const std::filesystem::path folder =
        assets != nullptr ? assets->game_dir : std::filesystem::path();
    // For example "HELP" reads game_dir/HELP.QF; with no asset store it is the relative path
    // HELP.QF.
    return read_page(folder / std::filesystem::path(name + ".QF"), name);
}

bool TextView::load_file(const std::filesystem::path& path) {
    return read_page(path, path.stem().string());
}

bool TextView::read_page(const std::filesystem::path& path, const std::string& name) {
    // Reset first, so that a failed read leaves an open, empty page scrolled to the top.
    scroll = 0;
    closed = false;
    lines.lines.clear();
    bool read = true;
    try {
        lines = read_rich_text_file(path);
    } catch (const std::exception& e) {
        log_warn("QF screen '%s' load failed: %s", name.c_str(), e.what());
        lines.lines.clear();
        read = false;
    }
    // Appended even when the file failed, so CREDITS still shows the program's credits while the
    // result still reports the failure.
    if (name == "CREDITS") {
        const std::string& credits = credits_text();
        RichText own =
            parse_rich_text(reinterpret_cast<const std::uint8_t*>(credits.data()), credits.size());
        for (auto& line : own.lines) lines.lines.push_back(std::move(line));
    }
    return read;
}

int TextView::line_height() const {
    return font_empty(font) ? kEmptyFontLineHeight : font->line_height;
}

int TextView::max_scroll() const {
    // For example 50 lines at line height 16: a page is 21 lines, so max_scroll is 29; a shorter
    // document gives 0.
    return std::max(0, static_cast<int>(lines.lines.size()) - page());
}

void TextView::key(SDL_Keycode key) {
    // With a 21-line page one page key moves 20 lines.
    const int step = page() - 1;  // one line of the old page stays in view
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE: closed = true; break;
    case SDLK_PAGEUP:
    case SDLK_LEFT: scroll = std::max(0, scroll - step); break;
    case SDLK_PAGEDOWN:
    case SDLK_RIGHT: scroll = std::min(scroll + step, max_scroll()); break;
    case SDLK_DOWN: scroll = std::min(scroll + 1, max_scroll()); break;
    case SDLK_UP: scroll = std::max(0, scroll - 1); break;
    default: break;
    }
}

void TextView::draw(SDL_Renderer* renderer) {
    if (renderer == nullptr || assets == nullptr) return;
    // The panel is drawn even with an empty font; only the text and the footer are skipped.
    draw_panel(renderer, {20, 20, 600, 440}, &assets->picture("WINZ"));
    if (font_empty(font)) return;

    const int lh = line_height();
    const int lines_per_page = page();
    const int count = static_cast<int>(lines.lines.size());
    // `i` is the row relative to the window's top; rows outside 0..page-1 are passed as not
    // visible, so only their pictures, clipped to the band, appear.
    for (int i = -kExtraLines; i <= lines_per_page + kExtraLines - 1; ++i) {
        const int e = scroll + i;
        if (e < 0 || e >= count) continue;
        draw_line(renderer, lines.lines[static_cast<std::size_t>(e)], kTop + i * lh,
                  i >= 0 && i < lines_per_page);
    }

    const UiContext ui{renderer, font};
    for (const FooterButton& b : kFooter) {
        draw_button(ui, {b.x, static_cast<float>(kFooterY)}, b.label, false);
    }
}

void TextView::draw_line(SDL_Renderer* renderer, const std::vector<RichTextRun>& line, int y,
                         bool visible) {
    // Each run returns the pen after itself, so text and pictures follow one another along the
    // line.
    int pen = kColumnX;
    for (const RichTextRun& run : line) {
        pen = run.is_image ? draw_picture(renderer, run.text, pen, y)
                           : draw_run(renderer, run.text, pen, y, visible);
    }
}

int TextView::draw_run(SDL_Renderer* renderer, const std::string& text, int pen_x, int y,
                       bool visible) {
    if (font_empty(font)) return pen_x;
    // Cut, never wrapped: the longest prefix whose advance ends by the right limit.
    int end = pen_x;
    std::size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        const int advance = font->text_width(std::string(1, text[kept]));
        // For example pen 570 and 8-pixel glyphs: 578, then 586 still fit, 594 would not, so two
        // characters are kept.
        if (end + advance > kRightLimit) break;
        end += advance;
    }
    if (visible && kept > 0 && renderer != nullptr) {
        font->draw(renderer, text.substr(0, kept), static_cast<float>(pen_x), static_cast<float>(y),
                   TextStyle{255, 255, 255, 1.0f});
    }
    // The pen advances even when nothing is drawn, so pictures on hidden lines keep their place.
    return end;
}

int TextView::draw_picture(SDL_Renderer* renderer, const std::string& name, int pen_x, int y) {
    const Picture& pic = name == kAuthorTag ? assets->author_photo() : assets->inline_picture(name);
    // A picture without a texture takes no width.
    if (pic.texture == nullptr) return pen_x;

    const int w = pic.width;
    const int h = pic.height;
    // For example a 100-pixel picture on a 16-pixel line: top = y - 42.
    const int top = y - (h - line_height()) / 2;  // centred on the text line
    const int clipped_top = std::max(top, kTop);
    const int clipped_bottom = std::min(top + h, kBandBottom);
    const int visible_w = std::min(w, kRightLimit - pen_x);
    if (clipped_bottom > clipped_top && visible_w > 0) {
        // The source starts as many rows down as were clipped off the top, in nominal pixels;
        // scale_source_rect turns it into texture pixels.
        SDL_FRect src{0, static_cast<float>(clipped_top - top), static_cast<float>(visible_w),
                      static_cast<float>(clipped_bottom - clipped_top)};
        const SDL_FRect dst{static_cast<float>(pen_x), static_cast<float>(clipped_top), src.w,
                            src.h};
        src = scale_source_rect(pic.texture, w, h, src);
        SDL_RenderTexture(renderer, pic.texture, &src, &dst);
    }
    // The full width is returned even when the picture was cut at the right limit.
    return pen_x + w;
}

}  // namespace zephon::game
