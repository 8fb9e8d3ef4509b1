/*
 * Keeps only printable ASCII from text received over the network, and trims names for display.
 */
#include "netplay/text_clean.h"

namespace zephon::game {

namespace {
constexpr std::size_t kDisplayNameLength = 20;
}

std::string sanitize_ascii(const std::string& text, std::size_t max_len) {
    std::string out;
    for (const char c : text) {
        // The length is checked before a byte is added, so the result never exceeds max_len, and a
        // max_len of 0 gives "".
        if (out.size() >= max_len) break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) out.push_back(c);
    }
    return out;
}

std::string lobby_display_name(const std::string& name, const char* fallback) {
    std::string shown = sanitize_ascii(name, kDisplayNameLength);
    // A null fallback gives an empty name.
    if (shown.empty()) shown = fallback ? fallback : "";
    return shown;
}

}  // namespace zephon::game
