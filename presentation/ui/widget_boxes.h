#pragma once
// The centred dialog boxes: message, choice, confirm and text input. The rectangles are
// pure functions of the font and the texts, so callers hit-test exactly what is drawn.
#include <SDL3/SDL.h>

#include <string>

#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

// The texts of a box in order: first line (or prompt), second line (or entered text), first
// button label, second button label. A box reads only the leading ones it needs; an unused
// or null entry counts as empty.
struct DialogText {
    const std::string* line1 = nullptr;
    const std::string* line2 = nullptr;
    const std::string* button1 = nullptr;
    const std::string* button2 = nullptr;
};

struct DialogStyle {
    std::uint8_t r = 255, g = 255, b = 255;  // the lines' colour
    bool pressed = false;                    // the button is drawn pressed
};

SDL_FRect centred_rect(float h, float w);
SDL_FRect centred_row_rect(float y, float h, float w);

// Message box: one or two lines and one button.
SDL_FRect message_box_rect(const BitmapFont& font, const std::string& line1,
                           const std::string& line2);
SDL_FRect message_box_button_rect(const BitmapFont& font, const SDL_FRect& box,
                                  const std::string& label);
void draw_message_box(const UiContext& ui, const Picture* panel, const DialogText& text,
                      const DialogStyle& style);

// Choice box: the message box's shape with two buttons.
SDL_FRect choice_box_rect(const BitmapFont& font, const std::string& line1,
                          const std::string& line2);
// The two buttons' top-left corners.
SDL_FPoint choice_box_button(const BitmapFont& font, const SDL_FRect& box, int which);
void draw_choice_box(const UiContext& ui, const Picture* panel, const DialogText& text,
                     const OutlineColours& colours);

// Confirm box: flat, one line and two buttons.
SDL_FRect confirm_box_rect(const BitmapFont& font, const std::string& prompt);
SDL_FPoint confirm_box_button(const BitmapFont& font, const SDL_FRect& box, int which);
void draw_confirm_box(const UiContext& ui, const std::string& prompt, const std::string& button1,
                      const std::string& button2);

// Text input box: flat, a prompt, the entered text with a caret, two buttons; top at `y`.
SDL_FRect text_input_box_rect(const BitmapFont& font, float y, const std::string& prompt,
                              const std::string& text);
SDL_FPoint text_input_box_button(const BitmapFont& font, const SDL_FRect& box, int which);
void draw_text_input_box(const UiContext& ui, float y, const DialogText& text);

}  // namespace zephon::game
