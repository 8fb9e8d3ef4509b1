/*
 * Packs the items greedily into lines, building the displayed line and the measured line side by
 * side. A line closes when adding the next item's measured text would pass the limit, and `widest`
 * records measured widths, not displayed ones.
 */
#include "presentation/ui/text_wrap.h"

#include <algorithm>

#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

WrappedLines wrap_items(const BitmapFont& font, const std::vector<std::string>& items,
                        const std::vector<std::string>& measure_items, float max_width) {
    const bool substitute = measure_items.size() == items.size();
    WrappedLines out;
    std::string display, measure;
    auto end_line = [&] {
        out.lines.push_back(display);
        out.widest = std::max(out.widest, static_cast<float>(ui_text_width(&font, measure)));
        display.clear();
        measure.clear();
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].empty()) continue;
        const std::string& m = substitute ? measure_items[i] : items[i];
        const std::string candidate = measure.empty() ? m : measure + "    " + m;
        // The test is skipped while the line is empty, so an item too wide on its own still opens
        // a line.
        if (!measure.empty() && static_cast<float>(ui_text_width(&font, candidate)) > max_width) {
            end_line();
            display = items[i];
            measure = m;
            continue;
        }
        if (!display.empty()) display += "    ";
        display += items[i];
        measure = candidate;
    }
    if (!measure.empty()) end_line();
    return out;
}

}  // namespace zephon::game
