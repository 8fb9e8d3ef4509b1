#pragma once
// How the sample help page and its key-cap picture name a key (a USB HID usage id, the form
// the default bindings are kept in).
#include <cstdint>
#include <string>

namespace zephon::tools {

// The key's name in the page's text: "Up arrow", "Space", "Enter", "R".
std::string key_name(std::int32_t usage);
// The legend printed on its key cap: an arrow glyph of the sample font, "SPACE", "R".
std::string key_legend(std::int32_t usage);

}  // namespace zephon::tools
