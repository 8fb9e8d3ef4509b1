/*
 * Filters text from other players to printable ASCII, caps it at a byte count, and trims blanks at
 * both ends. The name and chat wrappers fix the caps at 16 and 120.
 */
#include "net/lobby_text.h"

namespace zephon::net {

std::string sanitize_lobby_text(const std::string& text, std::uint64_t max) {
    std::string kept;
    for (const char c : text) {
        if (kept.size() >= max) break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte <= 0x7E) kept.push_back(c);
    }
    const auto first = kept.find_first_not_of(' ');
    // Input made only of blanks, or of bytes outside the printable range, yields an empty string.
    if (first == std::string::npos) return {};
    const auto last = kept.find_last_not_of(' ');
    return kept.substr(first, last - first + 1);
}

std::string sanitize_chat_name(const std::string& text) { return sanitize_lobby_text(text, 16); }

std::string sanitize_chat_text(const std::string& text) { return sanitize_lobby_text(text, 120); }

}  // namespace zephon::net
