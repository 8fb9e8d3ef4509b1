#pragma once
// An indexed-colour drawing surface. Coordinates are given in classic pixels; the surface
// stores `scale` x `scale` real pixels per classic pixel, so the same drawing code yields
// the classic artwork (scale 1) and its sharper high-definition twin (scale 2). Every
// shape is evaluated at the centre of each real pixel, which is what makes the twin finer
// rather than merely enlarged.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tools/makedata/palette.h"

namespace zephon::tools {

struct Point {
    double x, y;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, int scale, std::uint8_t fill = kTransparent);

    int width() const { return width_; }  // classic size
    int height() const { return height_; }
    int scale() const { return scale_; }
    int real_width() const { return width_ * scale_; }
    int real_height() const { return height_ * scale_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint8_t at(int rx, int ry) const { return pixels_[ry * real_width() + rx]; }
    void set(int rx, int ry, std::uint8_t v) { pixels_[ry * real_width() + rx] = v; }

    // The general form: fn(x, y) at every real pixel centre inside the box returns the index
    // to paint, or -1 to leave the pixel alone.
    void paint(double x, double y, double w, double h,
               const std::function<int(double, double)>& fn);

    void fill_rect(double x, double y, double w, double h, std::uint8_t c);
    void fill_ellipse(double cx, double cy, double rx, double ry, std::uint8_t c);
    void fill_circle(double cx, double cy, double r, std::uint8_t c) {
        fill_ellipse(cx, cy, r, r, c);
    }
    void ring(double cx, double cy, double r, double thickness, std::uint8_t c);
    void fill_polygon(const std::vector<Point>& pts, std::uint8_t c);
    void line(double x0, double y0, double x1, double y1, double width, std::uint8_t c);
    // A ball lit from the upper left, shaded along one ramp between two shades, with a
    // small highlight.
    void shaded_ellipse(double cx, double cy, double rx, double ry, int ramp, int lo, int hi);
    void shaded_ball(double cx, double cy, double r, int ramp, int lo, int hi) {
        shaded_ellipse(cx, cy, r, r, ramp, lo, hi);
    }
    // A rectangle lit like a raised block: light top and left edges, dark bottom and right.
    void bevel_rect(double x, double y, double w, double h, int ramp, int face, double edge);
    // Surrounds every painted area with a line one classic pixel wide.
    void outline(std::uint8_t c);
    // Copies the painted pixels of another canvas of the same scale, offset in classic pixels.
    void blit(const Canvas& src, int x, int y);
    void flip_horizontal();

    // Text in the generated bitmap font, `size` real font pixels per classic pixel group.
    void text(double x, double y, std::string_view s, std::uint8_t c, int size = 1);
    // Text with a one-pixel dark rim, readable on any background.
    void text_outlined(double x, double y, std::string_view s, std::uint8_t fill, std::uint8_t rim,
                       int size = 1);
    void text_centred(double cx, double y, std::string_view s, std::uint8_t fill, std::uint8_t rim,
                      int size = 1);

private:
    int width_ = 0, height_ = 0, scale_ = 1;
    std::vector<std::uint8_t> pixels_;
};

// Deterministic smooth value noise in 0..1 (no global state).
double value_noise(double x, double y, std::uint32_t seed);
// Deterministic hash of integers in 0..1.
double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed);

}  // namespace zephon::tools
