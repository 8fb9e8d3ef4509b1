#pragma once
// The scrolling list box of the list screens: a titled frame, a row area, up and down arrow
// buttons, a scroll track with its thumb and a "Done" button. The geometry is integer
// arithmetic apart from the drawing; the caller draws the rows, highlight and footer from
// the returned rectangles and keeps the selection and scroll position itself.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

struct ListBoxSpec {
    const std::string* title = nullptr;
    float x = 0;
    float y = 0;
    float content_width = 0;  // the widest row text
    int visible_rows = 0;
    int row_count = 0;
    int first_row = 0;     // the row shown at the top
    int footer_lines = 0;  // text lines the caller draws under the rows
};

// Every value but the box's own x and y is relative to the box's top-left corner; right and
// bottom values of frames are inclusive.
struct ListBoxLayout {
    int x = 0, y = 0;
    int width = 0, height = 0;
    int title_fill_w = 0, title_fill_h = 0;
    int title_frame_right = 0, title_frame_bottom = 0;
    int title_x = 0, title_y = 0;
    int rows_x = 0, rows_y = 0, rows_w = 0, row_h = 0;
    int rows_bottom = 0;
    int row_fill_x = 0, row_fill_y = 0, row_fill_w = 0, row_fill_h = 0;
    int row_frame_right = 0, row_frame_bottom = 0;
    int arrow_x = 0, up_arrow_y = 0, down_arrow_y = 0;
    int track_x = 0, track_y = 0, track_w = 0, track_h = 0;
    int track_frame_left = 0, track_frame_top = 0, track_frame_right = 0, track_frame_bottom = 0;
    int thumb_left = 0, thumb_top = 0, thumb_right = 0, thumb_bottom = 0;
    int done_x = 0, done_y = 0;
    int footer_y = 0;
};

struct ListBoxRects {
    SDL_FRect box{};
    float rows_x = 0;
    float rows_y = 0;
    float row_height = 0;
    float rows_width = 0;
    float done_x = 0;
    float done_y = 0;
    float footer_y = 0;
};

// kind 0 nothing, 1 a row, 2 up arrow, 3 down arrow, 4 scroll track, 5 "Done" button; `row`
// is the visible row index for kind 1, -1 otherwise.
struct ListHit {
    std::uint8_t kind = 0;
    int row = -1;
};

ListBoxLayout layout_list_box(const BitmapFont& font, const ListBoxSpec& spec);
ListBoxRects draw_list_box(const UiContext& ui, const ListBoxSpec& spec);
void draw_list_highlight(SDL_Renderer* renderer, const ListBoxRects& rects, int row);
// `rows` counts the rows from the top that take hits. Ranges are half-open.
ListHit hit_test_list_box(const BitmapFont& font, const ListBoxLayout& layout, int rows,
                          SDL_FPoint point);

}  // namespace zephon::game
