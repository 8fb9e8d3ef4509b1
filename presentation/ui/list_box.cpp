/*
 * Computes a framed list box's geometry from the font, the title and the spec, all relative to the
 * box's top-left corner, then draws it and tests points against it. draw_list_box recomputes the
 * layout on each call, paints frame, title, row well, arrows, scroll track with thumb and Done
 * button, and returns absolute positions for drawing and highlighting rows. hit_test_list_box
 * needs a layout made by layout_list_box from the same spec and maps a point to a part: 1 a row
 * with its index, 2 up, 3 down, 4 track, 5 Done, else an empty ListHit.
 */
#include "presentation/ui/list_box.h"

#include <algorithm>

#include "presentation/bitmap_font.h"

namespace zephon::game {
namespace {

// A null title is drawn as nothing and has width 0, so the title position reduces to bw / 2.
const std::string& title_of(const ListBoxSpec& spec) {
    static const std::string empty;
    return spec.title != nullptr ? *spec.title : empty;
}

// The half-open range from..from+size-1.
bool in(int v, int from, int size) { return v >= from && v < from + size; }

// 0x18 and 0x19 are the font's up and down arrows.
const std::string kUpArrow(1, '\x18');
const std::string kDownArrow(1, '\x19');
const std::string kDone = "Done";

}  // namespace

ListBoxLayout layout_list_box(const BitmapFont& font, const ListBoxSpec& spec) {
    const int c = ui_line_height(&font);
    const int t = ui_text_width(&font, title_of(spec));
    const int a = static_cast<int>(spec.content_width);
    const int d = spec.visible_rows;
    const int n = spec.row_count;
    const int e = spec.footer_lines;
    // The inner width is the content plus 16 or the title width, whichever is wider; for content
    // 200 and title 150, w = 216 and the box is 236.
    const int w = std::max(a + 16, t);
    const int bw = w + 20;

    ListBoxLayout l;
    l.x = static_cast<int>(spec.x);
    l.y = static_cast<int>(spec.y);
    l.width = bw;
    // For line height 16, ten visible rows and no footer: 16 * 13 + 22 = 230.
    l.height = c * (d + 3) + (e > 0 ? c * e + 30 : 22);
    l.title_fill_w = w + 9;
    l.title_fill_h = c + 3;
    l.title_frame_right = w + 14;
    l.title_frame_bottom = c + 8;
    // Centred: with bw 236 and a title 150 wide, the title starts at 118 - 75 = 43.
    l.title_x = bw / 2 - t / 2;
    l.title_y = 8;
    l.rows_x = 8;
    l.rows_y = c + 16;
    l.rows_w = w - 16;
    l.row_h = c;
    l.rows_bottom = c * (d + 1) + 16;
    l.row_fill_x = 5;
    l.row_fill_y = c + 14;
    l.row_fill_w = w - 10;
    l.row_fill_h = c * d + 2;
    l.row_frame_right = w - 6;
    l.row_frame_bottom = c * (d + 1) + 16;
    l.arrow_x = w - 5;
    l.up_arrow_y = c + 13;
    l.down_arrow_y = c * d + 11;
    l.track_x = w - 1;
    l.track_y = 2 * c + 23;
    l.track_w = 15;
    l.track_h = c * (d - 2) - 15;
    l.track_frame_left = w - 2;
    l.track_frame_top = 2 * c + 22;
    l.track_frame_right = w + 14;
    l.track_frame_bottom = c * d + 7;
    int top = 2 * c + 23;
    // first_row is held within 0..n-d and scaled onto the thumb's travel; with n at most d the
    // thumb stays at the top and no division by zero happens. For c 16, d 10, n 30, first_row 10:
    // travel 97, offset 10 * 97 / 20 = 48.
    if (n > d) top += std::clamp(spec.first_row, 0, n - d) * (c * (d - 2) - 31) / (n - d);
    l.thumb_left = w - 1;
    l.thumb_top = top;
    l.thumb_right = w + 13;
    l.thumb_bottom = top + 14;
    l.done_x = bw / 2 - 32;
    // The Done button sits c + 14 above the box's bottom edge.
    l.done_y = l.height - c - 14;
    // The footer starts 8 below the row frame's bottom.
    l.footer_y = c * (d + 1) + 24;
    return l;
}

ListBoxRects draw_list_box(const UiContext& ui, const ListBoxSpec& spec) {
    const ListBoxLayout l = layout_list_box(*ui.font, spec);
    SDL_Renderer* r = ui.renderer;
    const SDL_FRect box{static_cast<float>(l.x), static_cast<float>(l.y),
                        static_cast<float>(l.width), static_cast<float>(l.height)};
    const UiColour fill = UiPalette::fill;
    fill_rect(r, box, fill);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderRect(r, &box);
    draw_bevel(r, l.x, l.y, 1, 1, l.width - 2, l.height - 2, fill, false);
    fill_rect(r,
              {box.x + 5, box.y + 5, static_cast<float>(l.title_fill_w),
               static_cast<float>(l.title_fill_h)},
              fill);
    draw_bevel(r, l.x, l.y, 5, 5, l.title_frame_right, l.title_frame_bottom, fill, true);
    const UiColour label = UiPalette::label;
    draw_text(ui, title_of(spec),
              {box.x + static_cast<float>(l.title_x), box.y + static_cast<float>(l.title_y)},
              {label.r, label.g, label.b, 0, 0, 0});
    fill_rect(r,
              {box.x + static_cast<float>(l.row_fill_x), box.y + static_cast<float>(l.row_fill_y),
               static_cast<float>(l.row_fill_w), static_cast<float>(l.row_fill_h)},
              fill);
    draw_bevel(r, l.x, l.y, 5, l.row_fill_y - 1, l.row_frame_right, l.row_frame_bottom, fill, true);
    const float ax = box.x + static_cast<float>(l.arrow_x);
    draw_button(ui, {ax, box.y + static_cast<float>(l.up_arrow_y)}, kUpArrow, false);
    draw_button(ui, {ax, box.y + static_cast<float>(l.down_arrow_y)}, kDownArrow, false);
    fill_rect(r,
              {box.x + static_cast<float>(l.track_x), box.y + static_cast<float>(l.track_y),
               static_cast<float>(l.track_w), static_cast<float>(l.track_h)},
              fill);
    draw_bevel(r, l.x, l.y, l.track_frame_left, l.track_frame_top, l.track_frame_right,
               l.track_frame_bottom, fill, true);
    draw_bevel(r, l.x, l.y, l.thumb_left, l.thumb_top, l.thumb_right, l.thumb_bottom,
               UiPalette::face, false);
    draw_button(ui, {box.x + static_cast<float>(l.done_x), box.y + static_cast<float>(l.done_y)},
                kDone, false);

    // Absolute positions, so callers draw and highlight rows without needing the layout.
    ListBoxRects rects;
    rects.box = box;
    rects.rows_x = box.x + static_cast<float>(l.rows_x);
    rects.rows_y = box.y + static_cast<float>(l.rows_y);
    rects.row_height = static_cast<float>(l.row_h);
    rects.rows_width = static_cast<float>(l.rows_w);
    rects.done_x = box.x + static_cast<float>(l.done_x);
    rects.done_y = box.y + static_cast<float>(l.done_y);
    rects.footer_y = box.y + static_cast<float>(l.footer_y);
    return rects;
}

// `row` counts from the first visible row, whose top is rows_y.
void draw_list_highlight(SDL_Renderer* renderer, const ListBoxRects& rects, int row) {
    fill_rect(renderer,
              {rects.rows_x, rects.rows_y + static_cast<float>(row) * rects.row_height,
               rects.rows_width, rects.row_height},
              UiPalette::face);
}

ListHit hit_test_list_box(const BitmapFont& font, const ListBoxLayout& l, int rows,
                          SDL_FPoint point) {
    // The point is made relative to the box; the float coordinates are truncated.
    const int px = static_cast<int>(point.x) - l.x;
    const int py = static_cast<int>(point.y) - l.y;
    const int c = l.row_h;
    if (px < 0 || py < 0 || px >= l.width || py >= l.height) return {};
    // Only the first `rows` rows hit; for rows_y 32, row height 16 and py 70 the index is 38 / 16
    // = 2.
    if (in(px, l.rows_x, l.rows_w) && in(py, l.rows_y, rows * c)) return {1, (py - l.rows_y) / c};
    const int lh = ui_line_height(&font);
    // An arrow's hit area is the wider arrow label plus 16 across and the line height plus 6 down.
    const int arrow_w =
        std::max(ui_text_width(&font, kDownArrow), ui_text_width(&font, kUpArrow)) + 16;
    // Arrows are tested before the track, so where they overlap the arrow wins.
    if (in(px, l.arrow_x, arrow_w)) {
        if (in(py, l.up_arrow_y, lh + 6)) return {2, -1};
        if (in(py, l.down_arrow_y, lh + 6)) return {3, -1};
    }
    if (in(px, l.track_x, 15) && in(py, l.track_y, l.track_h)) return {4, -1};
    // Done's hit area is its label width plus 16 across and the line height plus 6 down.
    if (in(px, l.done_x, ui_text_width(&font, kDone) + 16) && in(py, l.done_y, lh + 6))
        return {5, -1};
    return {};
}

}  // namespace zephon::game
