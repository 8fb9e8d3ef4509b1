/*
 * Reads a window's pixels straight from the X server with Xlib and turns them into 0xRRGGBB
 * values, and lets a caller wait until the server has handled its requests. read_x_window asks for
 * the window's size, fetches the whole window as one ZPixmap image and unpacks each 32-bit pixel
 * through the image's own red, green and blue masks. The result follows the server's channel
 * layout, not an assumed byte order.
 */
#include "tests/app_screens/x_window_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace zephon::test {
namespace {

// Shifts the masked channel down to bit 0 and keeps its low 8 bits: with mask 0xFF0000 and pixel
// 0x123456, the lowest set bit is 16 and the result is 0x12. A zero mask returns 0 at once, since
// the search for a set bit would never end.
std::uint32_t channel(std::uint32_t pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    return std::uint32_t((pixel & mask) >> shift) & 0xFFu;
}

}  // namespace

std::optional<XWindowPixels> read_x_window(void* display, std::uint64_t window) {
    auto* x = static_cast<Display*>(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, Window(window), &attributes) == 0) return std::nullopt;
    XImage* image = XGetImage(x, Window(window), 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    // Stays empty unless the image uses 32 bits per pixel, so any other layout returns nullopt
    // once the image is freed.
    std::optional<XWindowPixels> pixels;
    // A 24-bit TrueColor window (as Xvfb gives with depth 24) keeps a pixel in 32 bits.
    if (image->bits_per_pixel == 32) {
        pixels.emplace();
        pixels->width = attributes.width;
        pixels->height = attributes.height;
        pixels->rgb.resize(std::size_t(pixels->width) * std::size_t(pixels->height));
        for (int y = 0; y < pixels->height; ++y) {
            // Rows are stepped by bytes_per_line, which can be more than 4 × width when the server
            // pads rows.
            const char* row = image->data + std::ptrdiff_t(y) * image->bytes_per_line;
            for (int column = 0; column < pixels->width; ++column) {
                std::uint32_t p = 0;
                std::memcpy(&p, row + 4 * column, 4);
                pixels->rgb[std::size_t(y) * std::size_t(pixels->width) + std::size_t(column)] =
                    channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                    channel(p, image->blue_mask);
            }
        }
    }
    XDestroyImage(image);
    return pixels;
}

// Passing False keeps queued events, so the size-change events the server answered with are left
// for SDL to poll.
void sync_x_display(void* display) { XSync(static_cast<Display*>(display), False); }

}  // namespace zephon::test
