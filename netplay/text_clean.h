#pragma once
// Names that other machines chose are shown with the bitmap font, which has glyphs for
// printable ASCII only: everything else is dropped rather than drawn as garbage.
#include <cstddef>
#include <string>

namespace zephon::game {

// The bytes 32 to 126 of `text`, in order, at most `max_len` of them; every other byte is
// skipped, so a multi-byte character vanishes whole.
std::string sanitize_ascii(const std::string& text, std::size_t max_len);

// A roster or lobby name as shown: cleaned and cut to 20, `fallback` when nothing is left.
std::string lobby_display_name(const std::string& name, const char* fallback);

}  // namespace zephon::game
