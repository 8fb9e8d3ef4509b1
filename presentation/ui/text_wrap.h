#pragma once
// Joining short items into lines no wider than a limit, four spaces apart.
#include <string>
#include <vector>

namespace zephon::game {

class BitmapFont;

struct WrappedLines {
    std::vector<std::string> lines;
    float widest = 0;
};

// When `measure_items` has as many entries as `items`, entry i is measured in place of item
// i (so a hint whose wording toggles does not re-wrap); otherwise the items themselves are.
// Empty items are skipped; an item wider than the limit stands alone on its line.
WrappedLines wrap_items(const BitmapFont& font, const std::vector<std::string>& items,
                        const std::vector<std::string>& measure_items, float max_width);

}  // namespace zephon::game
