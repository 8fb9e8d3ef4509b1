/*
 * Implements the scaled indexed canvas: nearly every shape is a predicate handed to paint, which
 * walks the real pixels covering the shape's bounding box and writes whatever index the predicate
 * returns for each pixel centre, given in classic coordinates. outline, blit and flip_horizontal
 * work on real pixels directly, text builds glyphs out of fill_rect calls, and hash01 and
 * value_noise supply the deterministic randomness the art code draws its textures from.
 */
#include "tools/makedata/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/makedata/font_glyphs.h"

namespace zephon::tools {

// The buffer holds width x height classic pixels times scale squared, stored row by row in real
// pixels.
Canvas::Canvas(int width, int height, int scale, std::uint8_t fill)
    : width_(width),
      height_(height),
      scale_(scale),
      pixels_(static_cast<std::size_t>(width) * scale * height * scale, fill) {}

void Canvas::paint(double x, double y, double w, double h,
                   const std::function<int(double, double)>& fn) {
    const double s = scale_;
    // The box is widened outward to whole real pixels and clipped to the canvas; e.g. at scale 2,
    // x = 1.25 and w = 1 cover real columns 2..4, whose centres 1.25, 1.75 and 2.25 are passed to
    // fn.
    int x0 = std::max(0, static_cast<int>(std::floor(x * s)));
    int y0 = std::max(0, static_cast<int>(std::floor(y * s)));
    int x1 = std::min(real_width(), static_cast<int>(std::ceil((x + w) * s)));
    int y1 = std::min(real_height(), static_cast<int>(std::ceil((y + h) * s)));
    for (int ry = y0; ry < y1; ++ry) {
        double py = (ry + 0.5) / s;
        for (int rx = x0; rx < x1; ++rx) {
            int v = fn((rx + 0.5) / s, py);
            // A negative result leaves the pixel as it was, which is how shapes keep the corners
            // of their box untouched.
            if (v >= 0) pixels_[ry * real_width() + rx] = static_cast<std::uint8_t>(v);
        }
    }
}

void Canvas::fill_rect(double x, double y, double w, double h, std::uint8_t c) {
    paint(x, y, w, h, [&](double px, double py) {
        // paint rounds its box outward, so the exact bounds are tested again; in paint's example
        // the centre 2.25 falls outside and is skipped.
        return (px >= x && px < x + w && py >= y && py < y + h) ? c : -1;
    });
}

void Canvas::fill_ellipse(double cx, double cy, double rx, double ry, std::uint8_t c) {
    paint(cx - rx, cy - ry, 2 * rx, 2 * ry, [&](double px, double py) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0 ? c : -1;
    });
}

void Canvas::ring(double cx, double cy, double r, double thickness, std::uint8_t c) {
    paint(cx - r, cy - r, 2 * r, 2 * r, [&](double px, double py) {
        double d = std::hypot(px - cx, py - cy);
        return (d <= r && d >= r - thickness) ? c : -1;
    });
}

void Canvas::fill_polygon(const std::vector<Point>& pts, std::uint8_t c) {
    if (pts.size() < 3) return;
    double minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
    for (const Point& p : pts) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
    paint(minx, miny, maxx - minx, maxy - miny, [&](double px, double py) {
        bool inside = false;
        // Even-odd crossing test against each edge (a, b); the half-open comparison counts each
        // vertex once and ensures a.y != b.y before dividing.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside ? c : -1;
    });
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, std::uint8_t c) {
    double r = width / 2;
    double minx = std::min(x0, x1) - r, miny = std::min(y0, y1) - r;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    paint(minx, miny, std::fabs(dx) + 2 * r, std::fabs(dy) + 2 * r, [&](double px, double py) {
        // t projects the point onto the segment and is clamped to its ends, giving a round-capped
        // stroke; a zero-length line becomes a dot of radius width / 2.
        double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        double qx = x0 + t * dx - px, qy = y0 + t * dy - py;
        return qx * qx + qy * qy <= r * r ? c : -1;
    });
}

void Canvas::shaded_ellipse(double cx, double cy, double rx, double ry, int ramp, int lo, int hi) {
    paint(cx - rx, cy - ry, 2 * rx, 2 * ry, [&](double px, double py) {
        double nx = (px - cx) / rx, ny = (py - cy) / ry;
        double d2 = nx * nx + ny * ny;
        if (d2 > 1.0) return -1;
        // nz is the height of a unit sphere squashed to the ellipse; lum is its dot product with a
        // light from the upper left and front, and a sharper lobe with exponent 18 marks the
        // highlight, drawn at hi + 3 capped at 15.
        double nz = std::sqrt(1.0 - d2);
        double lum = std::clamp(-0.45 * nx - 0.55 * ny + 0.70 * nz, 0.0, 1.0);
        double spec = std::pow(std::max(0.0, -0.35 * nx - 0.45 * ny + 0.82 * nz), 18);
        int s = lo + static_cast<int>(std::lround((hi - lo) * lum));
        if (spec > 0.55) s = std::min(15, hi + 3);
        return static_cast<int>(shade(ramp, s));
    });
}

void Canvas::bevel_rect(double x, double y, double w, double h, int ramp, int face, double edge) {
    paint(x, y, w, h, [&](double px, double py) {
        if (px < x || px >= x + w || py < y || py >= y + h) return -1;
        double l = px - x, t = py - y, r = x + w - px, b = y + h - py;
        // The t <= r and l <= b tests split the top-right and bottom-left corners along a diagonal
        // between a light edge and a dark one.
        if (t < edge && t <= r) return static_cast<int>(shade(ramp, face + 3));
        if (l < edge && l <= b) return static_cast<int>(shade(ramp, face + 2));
        if (b < edge) return static_cast<int>(shade(ramp, face - 4));
        if (r < edge) return static_cast<int>(shade(ramp, face - 3));
        return static_cast<int>(shade(ramp, face));
    });
}

void Canvas::outline(std::uint8_t c) {
    // reach = scale makes the rim one classic pixel wide; reading the untouched pixels_ while
    // writing a copy stops new rim pixels from growing the rim, and neighbours already of colour c
    // do not count.
    const int w = real_width(), h = real_height(), reach = scale_;
    std::vector<std::uint8_t> out = pixels_;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixels_[y * w + x] != kTransparent) continue;
            bool near = false;
            for (int d = 1; d <= reach && !near; ++d) {
                near = (x >= d && pixels_[y * w + x - d] != kTransparent &&
                        pixels_[y * w + x - d] != c) ||
                       (x + d < w && pixels_[y * w + x + d] != kTransparent &&
                        pixels_[y * w + x + d] != c) ||
                       (y >= d && pixels_[(y - d) * w + x] != kTransparent &&
                        pixels_[(y - d) * w + x] != c) ||
                       (y + d < h && pixels_[(y + d) * w + x] != kTransparent &&
                        pixels_[(y + d) * w + x] != c);
            }
            if (near) out[y * w + x] = c;
        }
    }
    pixels_.swap(out);
}

void Canvas::blit(const Canvas& src, int x, int y) {
    const int s = scale_;
    for (int ry = 0; ry < src.real_height(); ++ry) {
        // The offset is in classic pixels and multiplied by this canvas's scale, while src is
        // copied real pixel for real pixel, so both canvases need the same scale.
        int ty = ry + y * s;
        if (ty < 0 || ty >= real_height()) continue;
        for (int rx = 0; rx < src.real_width(); ++rx) {
            int tx = rx + x * s;
            if (tx < 0 || tx >= real_width()) continue;
            std::uint8_t v = src.at(rx, ry);
            if (v != kTransparent) set(tx, ty, v);
        }
    }
}

void Canvas::flip_horizontal() {
    const int w = real_width();
    for (int y = 0; y < real_height(); ++y) {
        std::reverse(pixels_.begin() + y * w, pixels_.begin() + (y + 1) * w);
    }
}

void Canvas::text(double x, double y, std::string_view s, std::uint8_t c, int size) {
    double pen = x;
    for (unsigned char ch : s) {
        const GlyphBitmap& g = glyph(ch);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < g.width; ++col) {
                if (g.ink(col, row)) fill_rect(pen + col * size, y + row * size, size, size, c);
            }
        }
        // A byte without a glyph has width 0 and only moves the pen on by the spacing.
        pen += (g.width + kGlyphSpacing) * size;
    }
}

void Canvas::text_outlined(double x, double y, std::string_view s, std::uint8_t fill,
                           std::uint8_t rim, int size) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Eight copies in the rim colour, each one pixel off in a different direction, then
            // the fill on top.
            if (dx != 0 || dy != 0) text(x + dx, y + dy, s, rim, size);
        }
    }
    text(x, y, s, fill, size);
}

void Canvas::text_centred(double cx, double y, std::string_view s, std::uint8_t fill,
                          std::uint8_t rim, int size) {
    text_outlined(cx - text_width(s, size) / 2.0, y, s, fill, rim, size);
}

double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    // Each input is multiplied by its own constant and the products combined, then mixed by
    // shift-xor-multiply; the top 53 bits divided by 2^53 give a value in [0, 1).
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                      (seed * 0x165667B19E3779F9ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

double value_noise(double x, double y, std::uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep easing between the hashes of the four surrounding integer points makes the noise
    // continuous, flat at the lattice points and equal to the hash there.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

}  // namespace zephon::tools
