#pragma once
// What the X server shows in a window, read without SDL (whose own read-back would show what
// SDL believes it drew). Kept apart because Xlib's macros clash with GoogleTest's names.
#include <cstdint>
#include <optional>
#include <vector>

namespace zephon::test {

struct XWindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, width x height, rows top to bottom
};

// `display` is the Display* and `window` the Window of SDL's X11 window properties.
std::optional<XWindowPixels> read_x_window(void* display, std::uint64_t window);
// Waits until the X server has handled every request sent so far; the events it answered
// with wait in the queue.
void sync_x_display(void* display);

}  // namespace zephon::test
