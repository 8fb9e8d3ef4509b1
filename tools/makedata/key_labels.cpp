#include "tools/makedata/key_labels.h"

#include <cctype>
#include <stdexcept>

namespace zephon::tools {
namespace {

struct NamedKey {
    std::int32_t usage;
    const char* name;
    const char* legend;
};

// Keys other than letters and digits; the arrows' legends are the font's arrow glyphs.
constexpr NamedKey kNamedKeys[] = {
    {40, "Enter", "ENTER"},       {41, "Esc", "ESC"},
    {42, "Backspace", "BKSP"},    {43, "Tab", "TAB"},
    {44, "Space", "SPACE"},       {79, "Right arrow", "\x1A"},
    {80, "Left arrow", "\x1B"},   {81, "Down arrow", "\x19"},
    {82, "Up arrow", "\x18"},     {224, "Left Ctrl", "CTRL"},
    {225, "Left Shift", "SHIFT"}, {226, "Left Alt", "ALT"},
    {228, "Right Ctrl", "CTRL"},  {229, "Right Shift", "SHIFT"},
    {230, "Right Alt", "ALT"},
};

}  // namespace

std::string key_legend(std::int32_t usage) {
    if (usage >= 4 && usage <= 29) return std::string(1, static_cast<char>('A' + usage - 4));
    if (usage >= 30 && usage <= 38) return std::string(1, static_cast<char>('1' + usage - 30));
    if (usage == 39) return "0";
    for (const NamedKey& k : kNamedKeys) {
        if (k.usage == usage) return k.legend;
    }
    // A default binding the page cannot name must stop the generator, not ship a page
    // that teaches a key nobody can find.
    throw std::logic_error("no name for key usage " + std::to_string(usage));
}

std::string key_name(std::int32_t usage) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.usage == usage) return k.name;
    }
    return key_legend(usage);
}

}  // namespace zephon::tools
