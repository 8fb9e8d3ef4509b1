/*
 * Draws the waiting line. The counter picks the turning character, the store's text or the
 * built-in text supplies the template, and fill_char_template puts the character into it.
 */
#include "app/screens/waiting_spinner.h"

#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"

namespace zephon::game {

// "Wait %c" with '/' gives "Wait /". "50%" and "5%d" come back unchanged.
std::string fill_char_template(const std::string& text, char c) {
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos || percent + 1 >= text.size() || text[percent + 1] != 'c')
        return text;
    return text.substr(0, percent) + c + text.substr(percent + 2);
}

void draw_waiting_spinner(const ScreenContext& context, std::uint32_t* counter) {
    const char c = spinner_char(*counter);
    *counter += 1;
    if (context.font == nullptr) return;
    const std::string line =
        fill_char_template(context.assets ? context.assets->text(80, "Waiting for the server... %c")
                                          : "Waiting for the server... %c",
                           c);
    context.font->draw_outlined(context.renderer, line, 150, 200,
                                OutlineTextStyle{240, 248, 252, 0, 0, 0, 400});
}

}  // namespace zephon::game
