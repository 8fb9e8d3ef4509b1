/*
 * wrap_chat_text breaks text greedily, measuring the line's pixel width again after each character
 * it adds. wrap_chat_log prefixes each message with its sender's name, wraps it, records the
 * prefix on its first row, and keeps only the newest kChatRowsShown rows.
 */
#include "netplay/chat_wrap.h"

#include "presentation/bitmap_font.h"

namespace zephon::game {

std::vector<std::string> wrap_chat_text(const BitmapFont& font, const std::string& text,
                                        float max_width) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        line.push_back(c);
        if (static_cast<float>(font.text_width(line)) <= max_width) continue;
        const std::size_t space = line.rfind(' ');
        // A space at index 0 would leave an empty line behind, so it counts as no usable space.
        if (space != std::string::npos && space > 0) {
            lines.push_back(line.substr(0, space));
            // What followed the space, including the character that overflowed, carries over into
            // the next line.
            line.erase(0, space + 1);
        } else {
            // One word wider than the panel: cut it between characters.
            line.pop_back();
            // The empty check skips an empty line when a single first character is already too
            // wide; that character still starts the next line.
            if (!line.empty()) lines.push_back(line);
            line.assign(1, c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<ChatRow> wrap_chat_log(const BitmapFont& font, const std::vector<net::ChatLine>& log,
                                   float max_width, std::int32_t my_seat) {
    std::vector<ChatRow> rows;
    for (const net::ChatLine& message : log) {
        const std::string prefix = message.name + ": ";
        // A negative seat marks no message as mine.
        const bool mine = my_seat >= 0 && message.seat == my_seat;
        const std::vector<std::string> lines =
            wrap_chat_text(font, prefix + message.text, max_width);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ChatRow row{lines[i], 0, 0.0f, mine};
            // A name too wide for the panel is cut, and then it is no prefix at all.
            if (i == 0 && lines[i].compare(0, prefix.size(), prefix) == 0) {
                row.prefix_length = prefix.size();
                row.prefix_width = static_cast<float>(font.text_width(prefix));
            }
            rows.push_back(std::move(row));
        }
    }
    // With 9 rows, the oldest 3 are erased.
    if (rows.size() > kChatRowsShown) rows.erase(rows.begin(), rows.end() - kChatRowsShown);
    return rows;
}

}  // namespace zephon::game
