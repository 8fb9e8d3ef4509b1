/*
 * Computes and draws the centred dialog boxes on the 640 x 480 logical screen. Each box has a rect
 * function that depends only on the font and the texts, and button functions that take that rect.
 * Each draw function calls those same functions, so a caller hit-testing with them matches the
 * drawing. Null text pointers read as a shared empty string; message and choice boxes draw a panel
 * picture, while confirm and text input boxes use a flat fill.
 */
#include "presentation/ui/widget_boxes.h"

#include <algorithm>

#include "presentation/bitmap_font.h"

namespace zephon::game {
namespace {

// Null maps to a function-local static empty string, so callers can bind the result by const
// reference without it dangling.
const std::string& text_of(const std::string* text) {
    static const std::string empty;
    return text != nullptr ? *text : empty;
}

float lh_of(const BitmapFont& font) { return static_cast<float>(ui_line_height(&font)); }
float tw_of(const BitmapFont& font, const std::string& text) {
    return static_cast<float>(ui_text_width(&font, text));
}

// The width both panel boxes share.
float panel_box_width(const BitmapFont& font, const std::string& line1, const std::string& line2) {
    return std::max(80.0f, std::max(tw_of(font, line1), tw_of(font, line2))) + 64.0f;
}

// A line centred on the box at the message box's rule.
SDL_FPoint centred_line(const BitmapFont& font, const SDL_FRect& box, const std::string& text,
                        float y) {
    // Centres on the text width plus 2: a 50-wide line in a box at x 100 and w 164 starts at 100 +
    // 82 - 26 = 156.
    return {box.x + box.w / 2 - (tw_of(font, text) + 2) / 2, y};
}

void draw_box_lines(const UiContext& ui, const SDL_FRect& box, const std::string& line1,
                    const std::string& line2, const OutlineColours& colours) {
    const float lh = lh_of(*ui.font);
    if (!line1.empty())
        draw_text(ui, line1, centred_line(*ui.font, box, line1, box.y + lh + 32), colours);
    if (!line2.empty())
        draw_text(ui, line2, centred_line(*ui.font, box, line2, box.y + 2 * lh + 34), colours);
}

}  // namespace

// Arguments are height, then width; h 100 and w 200 put the top-left at (220, 190).
SDL_FRect centred_rect(float h, float w) { return {(640 - w) / 2, (480 - h) / 2, w, h}; }

SDL_FRect centred_row_rect(float y, float h, float w) { return {(640 - w) / 2, y, w, h}; }

SDL_FRect message_box_rect(const BitmapFont& font, const std::string& line1,
                           const std::string& line2) {
    const float lh = lh_of(font);
    const bool two = !line1.empty() && !line2.empty();
    // Four line heights plus 64, plus one line height per text line, and a second only when both
    // lines are non-empty: with lh 12 and two lines that is 48 + 64 + 24 = 136.
    const float h = 4 * lh + 64 + (two ? 2 * lh : lh);
    return centred_rect(h, panel_box_width(font, line1, line2));
}

SDL_FRect message_box_button_rect(const BitmapFont& font, const SDL_FRect& box,
                                  const std::string& label) {
    const float lh = lh_of(font);
    // This must match draw_message_box's button: 32 + lh + 6 equals its 38 + lh, and the width and
    // height repeat button_rect's label + 16 and line + 6.
    return {box.x + box.w / 2 - 32, box.y + box.h - 32 - lh - 6, tw_of(font, label) + 16, lh + 6};
}

void draw_message_box(const UiContext& ui, const Picture* panel, const DialogText& text,
                      const DialogStyle& style) {
    const std::string& line1 = text_of(text.line1);
    const std::string& line2 = text_of(text.line2);
    const SDL_FRect box = message_box_rect(*ui.font, line1, line2);
    draw_panel(ui.renderer, box, panel);
    draw_box_lines(ui, box, line1, line2, {style.r, style.g, style.b, 0, 0, 0});
    const float lh = lh_of(*ui.font);
    draw_button(ui, {box.x + box.w / 2 - 32, box.y + box.h - 38 - lh}, text_of(text.button1),
                style.pressed);
}

SDL_FRect choice_box_rect(const BitmapFont& font, const std::string& line1,
                          const std::string& line2) {
    const float lh = lh_of(font);
    // Unlike the message box, this sizes for two lines whenever line2 is non-empty, even if line1
    // is empty.
    const float h = 4 * lh + 64 + (line2.empty() ? lh : 2 * lh);
    return centred_rect(h, panel_box_width(font, line1, line2));
}

SDL_FPoint choice_box_button(const BitmapFont& font, const SDL_FRect& box, int which) {
    const float y = box.y + box.h - 38 - lh_of(font);
    // `which` 0 is the left button, 80 left of centre; any other value gives the right one, 22
    // right of centre.
    return {box.x + box.w / 2 + (which == 0 ? -80.0f : 22.0f), y};
}

void draw_choice_box(const UiContext& ui, const Picture* panel, const DialogText& text,
                     const OutlineColours& colours) {
    const std::string& line1 = text_of(text.line1);
    const std::string& line2 = text_of(text.line2);
    const SDL_FRect box = choice_box_rect(*ui.font, line1, line2);
    draw_panel(ui.renderer, box, panel);
    // The first line is drawn even when empty: an empty text draws nothing anyway.
    draw_box_lines(ui, box, line1, line2, colours);
    draw_button(ui, choice_box_button(*ui.font, box, 0), text_of(text.button1), false);
    draw_button(ui, choice_box_button(*ui.font, box, 1), text_of(text.button2), false);
}

SDL_FRect confirm_box_rect(const BitmapFont& font, const std::string& prompt) {
    const float lh = lh_of(font);
    return centred_rect(3 * lh + 16, std::max(128.0f, tw_of(font, prompt)) + 32);
}

SDL_FPoint confirm_box_button(const BitmapFont& font, const SDL_FRect& box, int which) {
    const float y = box.y + box.h - lh_of(font) - 12;
    return {box.x + box.w / 2 + (which == 0 ? -64.0f : 16.0f), y};
}

void draw_confirm_box(const UiContext& ui, const std::string& prompt, const std::string& button1,
                      const std::string& button2) {
    const SDL_FRect box = confirm_box_rect(*ui.font, prompt);
    const float lh = lh_of(*ui.font);
    fill_rect(ui.renderer, box, UiPalette::fill);
    const UiColour p = UiPalette::prompt;
    draw_text(ui, prompt, {box.x + (box.w - tw_of(*ui.font, prompt)) / 2, box.y + lh / 2 + 4},
              {p.r, p.g, p.b, 0, 0, 0});
    draw_button(ui, confirm_box_button(*ui.font, box, 0), button1, false);
    draw_button(ui, confirm_box_button(*ui.font, box, 1), button2, false);
}

SDL_FRect text_input_box_rect(const BitmapFont& font, float y, const std::string& prompt,
                              const std::string& text) {
    const float lh = lh_of(font);
    // The wider of prompt and entered text plus 28, floored at 160: the box widens as text is
    // typed, and the buttons move with its centre.
    const float w = std::max(160.0f, std::max(tw_of(font, prompt), tw_of(font, text)) + 28);
    return centred_row_rect(y, 5 * lh + 16, w);
}

SDL_FPoint text_input_box_button(const BitmapFont& font, const SDL_FRect& box, int which) {
    const float y = box.y + box.h - lh_of(font) - 10;
    return {box.x + box.w / 2 + (which == 0 ? -72.0f : 8.0f), y};
}

void draw_text_input_box(const UiContext& ui, float y, const DialogText& text) {
    const std::string& prompt = text_of(text.line1);
    const std::string& entered = text_of(text.line2);
    const SDL_FRect box = text_input_box_rect(*ui.font, y, prompt, entered);
    const float lh = lh_of(*ui.font);
    fill_rect(ui.renderer, box, UiPalette::fill);
    const UiColour p = UiPalette::prompt;
    draw_text(ui, prompt, {box.x + (box.w - tw_of(*ui.font, prompt)) / 2, box.y + lh / 2},
              {p.r, p.g, p.b, 0, 0, 0});
    // The underscore is the caret and is included in the centred width, so each typed character
    // shifts the text left by half its width.
    const std::string shown = entered + "_";
    if (!ui.font->glyphs.empty()) {
        const UiColour c = UiPalette::input;
        ui.font->draw(ui.renderer, shown, box.x + (box.w - tw_of(*ui.font, shown)) / 2,
                      box.y + 2 * lh, TextStyle{c.r, c.g, c.b, 1.0f});
    }
    draw_button(ui, text_input_box_button(*ui.font, box, 0), text_of(text.button1), false);
    draw_button(ui, text_input_box_button(*ui.font, box, 1), text_of(text.button2), false);
}

}  // namespace zephon::game
