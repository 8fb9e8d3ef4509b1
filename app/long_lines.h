#pragma once
// Long lines broken for a window that sizes itself to its longest line (SDL's message box
// on X11 does): an installation path can be longer than any screen is wide.
#include <cstddef>
#include <string>
#include <string_view>

namespace zephon::game {

// `text` with every line longer than `max_chars` characters (UTF-8 code points) broken
// over several lines. A break goes after the last space, '/' or '\' that fits, else after
// `max_chars` characters; nothing is dropped, so taking the added line breaks out again
// gives `text` back. Lines that fit, empty ones included, are kept as they are.
std::string wrap_long_lines(std::string_view text, std::size_t max_chars);

}  // namespace zephon::game
