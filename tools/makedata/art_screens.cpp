// Full-screen pictures (title slides, menu, backdrops, results, draw and victory pages),
// the dialog panel, the inline pictures of the help pages and the window icon.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/settings/default_keys.h"
#include "tools/makedata/art_sets.h"
#include "tools/makedata/font_glyphs.h"
#include "tools/makedata/help_pages.h"
#include "tools/makedata/key_labels.h"
#include "tools/makedata/small_formats.h"

namespace zephon::tools {
namespace {

constexpr double kPi = 3.14159265358979;

// The ramp each player colour is shown in on the victory pages.
int colour_ramp(int colour) {
    // Colour numbers index the table modulo 10, so 10 maps to Grey like 0 and 12 maps to Red like
    // 2; colours 0 and 1 share the Grey ramp.
    const int ramps[10] = {Grey, Grey, Red, Blue, Green, Yellow, Cyan, Pink, Orange, Purple};
    return ramps[colour % 10];
}

void vertical_gradient(Canvas& c, int ramp, int top, int bottom) {
    // Each point takes shade top + round((bottom - top) * y / height); for example, Navy 2 to 9 at
    // half the height gives 2 + lround(3.5) = 6.
    c.paint(0, 0, c.width(), c.height(), [&](double, double y) {
        double t = y / c.height();
        return static_cast<int>(
            shade(ramp, top + static_cast<int>(std::lround((bottom - top) * t))));
    });
}

// A rectangle in the canvas's unscaled coordinates; starfield treats a width of 0, the default, as
// no area to keep clear.
struct Area {
    double x = 0, y = 0, w = 0, h = 0;
};

// Stars at random, none inside `keep_clear` (with a margin), where a text line must stay
// readable.
void starfield(Canvas& c, std::uint32_t seed, int count, Area keep_clear = {}) {
    for (int i = 0; i < count; ++i) {
        // Position, radius and shade each come from hash01 keyed by the star's index, a separate
        // channel number (1 to 4) and the seed.
        double x = hash01(i, 1, seed) * c.width(), y = hash01(i, 2, seed) * c.height();
        // The clear area is widened by 3 on every side; a star landing there is dropped rather
        // than moved, so fewer than `count` stars may be drawn.
        if (keep_clear.w > 0 && x > keep_clear.x - 3 && x < keep_clear.x + keep_clear.w + 3 &&
            y > keep_clear.y - 3 && y < keep_clear.y + keep_clear.h + 3) {
            continue;
        }
        c.fill_circle(x, y, 0.6 + hash01(i, 3, seed) * 0.9,
                      shade(Grey, 10 + static_cast<int>(hash01(i, 4, seed) * 5)));
    }
}

// Big lettering: a dark rim, a drop shadow and a fill graded down one ramp.
void logo_text(Canvas& c, double cx, double y, const std::string& s, int size, int ramp) {
    // The text is centred on cx and drawn in colour 1 on a blank mask of the same size and scale;
    // any mask pixel that is not kTransparent counts as lettering.
    const double x = cx - text_width(s, size) / 2.0;
    Canvas mask(c.width(), c.height(), c.scale());
    mask.text(x, y, s, 1, size);
    const double h = kGlyphHeight * size;
    // The rim and shadow are one pass over real pixels: around each lettering pixel, offsets up to
    // size / 2 + 1 logical pixels (4 for size 7) are tested in whole logical steps.
    for (int ry = 0; ry < c.real_height(); ++ry) {
        for (int rx = 0; rx < c.real_width(); ++rx) {
            if (mask.at(rx, ry) == kTransparent) continue;
            const int s2 = c.scale();
            for (int d = 1; d <= size / 2 + 1; ++d) {
                for (int oy = -d * s2; oy <= d * s2; oy += s2) {
                    for (int ox = -d * s2; ox <= d * s2; ox += s2) {
                        // The target is shifted one logical pixel right and down from the tested
                        // neighbour, and is darkened only if that neighbour lies outside the
                        // lettering; this offset turns the rim into a drop shadow.
                        int tx = rx + ox + s2, ty = ry + oy + s2;
                        if (tx >= 0 && ty >= 0 && tx < c.real_width() && ty < c.real_height() &&
                            mask.at(std::min(c.real_width() - 1, std::max(0, rx + ox)),
                                    std::min(c.real_height() - 1, std::max(0, ry + oy))) ==
                                kTransparent) {
                            c.set(tx, ty, shade(Grey, 1));
                        }
                    }
                }
            }
        }
    }
    // This fill pass must follow the rim pass so that it overwrites the dark pixels that landed on
    // the letters themselves.
    for (int ry = 0; ry < c.real_height(); ++ry) {
        for (int rx = 0; rx < c.real_width(); ++rx) {
            if (mask.at(rx, ry) == kTransparent) continue;
            // t is how far down the lettering the real pixel's centre lies: 0 at the top gives
            // shade 15, 0.5 gives 15 - 3 = 12, and 1 or beyond gives 8.
            double t = ((ry + 0.5) / c.scale() - y) / h;
            c.set(rx, ry, shade(ramp, 15 - static_cast<int>(std::clamp(t, 0.0, 1.0) * 7)));
        }
    }
}

void scatter_bombs(Canvas& c, std::uint32_t seed, int count, double y0, double y1) {
    for (int i = 0; i < count; ++i) {
        // x stays 30 away from either side edge and y lies between y0 and y1; radii run from 9 to
        // 17, and the fuse spark cycles through 0 to 3.
        double x = 30 + hash01(i, 5, seed) * (c.width() - 60),
               y = y0 + hash01(i, 6, seed) * (y1 - y0);
        draw_bomb(c, x, y, 9 + hash01(i, 7, seed) * 8, i % 4, true);
    }
}

void panel(Canvas& c, double x, double y, double w, double h) {
    c.bevel_rect(x, y, w, h, Slate, 6, 4);
    // The fill is inset 6 on each side to sit inside the 6-wide bevel, so w and h need to exceed
    // 12.
    c.fill_rect(x + 6, y + 6, w - 12, h - 12, shade(Navy, 3));
}

Canvas draw_winz(int scale) {
    Canvas c(96, 96, scale);
    c.bevel_rect(0, 0, 96, 96, Slate, 8, 5);
    c.fill_rect(7, 7, 82, 82, shade(Navy, 4));
    c.bevel_rect(7, 7, 82, 82, Navy, 4, 1.5);
    for (int k = 0; k < 4; ++k) {
        // k % 2 chooses the right column and k / 2 the bottom row, placing the four studs at the
        // corners; for example, k = 3 gives (88, 88).
        double x = k % 2 ? 88 : 8, y = k / 2 ? 88 : 8;
        c.fill_circle(x, y, 3, shade(Yellow, 11));
    }
    return c;
}

Canvas draw_title(int scale) {
    Canvas c(640, 480, scale);
    vertical_gradient(c, Navy, 2, 9);
    starfield(c, 3, 160);
    // A brown ground band covers y 330 to 480, with shades 3 to 5 taken from noise; the bombs are
    // scattered inside it, between y 350 and 450.
    c.paint(0, 330, 640, 150, [&](double x, double y) {
        return static_cast<int>(
            shade(Brown, 3 + static_cast<int>(value_noise(x / 30, y / 10, 4) * 3)));
    });
    scatter_bombs(c, 9, 7, 350, 450);
    logo_text(c, 320, 90, "OPEN", 5, Orange);
    logo_text(c, 320, 160, "QUILLFIRE", 7, Yellow);
    c.text_centred(320, 280, "AN ARENA OF BOMBS AND FLAMES", shade(Grey, 15), shade(Grey, 1), 2);
    c.text_centred(320, 458, "PRESS ANY KEY", shade(Yellow, 13), shade(Grey, 1), 1);
    return c;
}

Canvas draw_logo_slide(int scale, const std::string& line1, const std::string& line2, int ramp,
                       std::uint32_t seed) {
    Canvas c(640, 480, scale, shade(Grey, 1));
    c.paint(0, 0, 640, 480, [&](double x, double y) {
        // A radial glow is centred at (320, 220): at distance 200, r = 0.5 and the shade is 6 - 3
        // = 3; from about distance 400 outward the shade is held at 1.
        double r = std::hypot(x - 320, y - 220) / 400;
        return static_cast<int>(shade(ramp, std::max(1, 6 - static_cast<int>(r * 7))));
    });
    for (int k = 0; k < 6; ++k) {
        // Six spokes are spaced 60 degrees apart, and the whole star is rotated by `seed` radians
        // so that each slide's star differs.
        double a = k * kPi / 3 + seed;
        c.line(320, 200, 320 + std::cos(a) * 70, 200 + std::sin(a) * 70, 8, shade(ramp, 12));
    }
    // The two discs are drawn after the spokes, forming a ring 12 wide whose dark hub hides the
    // inner ends of the spokes.
    c.fill_circle(320, 200, 34, shade(ramp, 14));
    c.fill_circle(320, 200, 22, shade(Grey, 1));
    logo_text(c, 320, 290, line1, 4, ramp);
    c.text_centred(320, 350, line2, shade(Grey, 14), shade(Grey, 1), 2);
    return c;
}

Canvas draw_main_menu(int scale) {
    Canvas c(640, 480, scale);
    vertical_gradient(c, Navy, 1, 7);
    // The hint line at the bottom stays in view under the help pages, which cover the rest
    // of the picture from (20, 20) to (620, 460); so does anything above y 20, which is why
    // the lettering starts below it.
    const char* hint = "F1 HELP   F10 VIDEO";
    // The keep-clear box is the hint's own text box, so no star falls behind the hint.
    starfield(c, 21, 120, {24, 460, static_cast<double>(text_width(hint)), kGlyphHeight});
    logo_text(c, 320, 22, "QUILLFIRE", 5, Yellow);
    panel(c, 300, 92, 316, 284);
    const char* items[7] = {"START GAME", "NETWORK GAME", "LAN JOIN", "OPTIONS",
                            "CREDITS",    "HELP",         "EXIT"};
    // For example, item 6 sits at y 140 + 228 - 28 = 340, with its pointer base at 368, still
    // inside the panel, whose bottom is at 376.
    for (int i = 0; i < 7; ++i) {
        // Beside the bomb pointer, which stands with its base at (332, 140 + 38 i).
        c.text_outlined(362, 140 + 38 * i - 28, items[i], shade(Yellow, 14), shade(Grey, 1), 2);
    }
    for (int i = 0; i < 4; ++i)
        draw_bomb(c, 60 + i * 60, 200 + (i % 2) * 70 + i * 30, 12 + i * 3, i, true);
    // The hint is drawn last so that no other drawing covers it.
    c.text(24, 460, hint, shade(Grey, 10), 1);
    return c;
}

// Backdrops behind the option, setup and level screens: quiet patterns, dark enough for
// text in any colour.
Canvas draw_glue(int n, int scale) {
    Canvas c(640, 480, scale);
    const int ramps[7] = {Navy, Teal, Purple, Slate, Brown, Blue, Olive};
    // n % 7 picks the ramp, while the switch uses n itself, so any n of 6 or more gets the default
    // stripes.
    const int ramp = ramps[n % 7];
    c.paint(0, 0, 640, 480, [&](double x, double y) -> int {
        // Every pattern uses shades around 2 to 3 of its ramp (brick mortar goes down to 1), which
        // keeps the backdrop dark.
        switch (n) {
        case 0: return shade(ramp, 2 + ((static_cast<int>(x / 40) + static_cast<int>(y / 36)) % 2));
        case 1: return shade(ramp, 2 + static_cast<int>(std::fmod(x + y, 48) < 24));
        case 2: return shade(ramp, 2 + static_cast<int>(value_noise(x / 40, y / 40, 2) * 3));
        case 3: return shade(ramp, 2 + static_cast<int>(std::sin(x / 30) * std::sin(y / 30) > 0));
        case 4:
            // In the brick pattern, rows are 18 high and alternate shade 2 and 3; mortar lines
            // every 40 take one shade off, and odd rows are offset by 20, so at y 20 the mortar
            // falls at x 20 to 22.
            return shade(ramp,
                         2 + (static_cast<int>(y / 18) % 2 ? 1 : 0) +
                             (std::fmod(x + (static_cast<int>(y / 18) % 2) * 20, 40) < 2 ? -1 : 0));
        case 5: return shade(ramp, 2 + static_cast<int>(std::hypot(x - 320, y - 240) / 30) % 2);
        default: return shade(ramp, 2 + static_cast<int>(std::fmod(y, 24) < 12));
        }
    });
    for (int i = 0; i < 5; ++i) {
        // Five bombs sit along the bottom, each nudged right by up to 40 and raised by up to 20,
        // with jitter keyed by page and bomb index.
        draw_bomb(c, 40 + i * 140 + hash01(i, n, 8) * 40, 450 - hash01(n, i, 3) * 20, 8, i % 4,
                  true);
    }
    return c;
}

Canvas draw_results(int scale) {
    Canvas c(640, 480, scale);
    vertical_gradient(c, Purple, 2, 6);
    logo_text(c, 320, 16, "RESULTS", 4, Yellow);
    panel(c, 130, 80, 480, 370);
    // The two dividers split the inside of the panel into bands at y 122 and 192.
    c.fill_rect(140, 122, 460, 2, shade(Slate, 8));
    c.fill_rect(140, 192, 460, 2, shade(Slate, 8));
    draw_bomb(c, 70, 300, 24, 2, true);
    return c;
}

Canvas draw_roulette_backdrop(int scale) {
    Canvas c(640, 480, scale);
    vertical_gradient(c, Navy, 1, 5);
    c.paint(0, 0, 640, 480, [&](double x, double y) -> int {
        // The band lies between normalised squared distances 0.55 and 1, an ellipse with radii 230
        // by 180 whose inner edge is at about 0.74 of those radii.
        double dx = (x - 320) / 230, dy = (y - 240) / 180, d = dx * dx + dy * dy;
        if (d > 1 || d < 0.55) return -1;
        double a = std::atan2(dy, dx);
        // The angle is cut into twelve 30-degree sectors; adding 12 makes the sector number
        // non-negative before its parity picks red or yellow.
        return shade(static_cast<int>(std::floor(a / (kPi / 6)) + 12) % 2 ? Red : Yellow, 6);
    });
    logo_text(c, 320, 12, "PRIZE RING", 3, Yellow);
    return c;
}

Canvas draw_draw_page(int scale) {
    Canvas c(640, 480, scale);
    vertical_gradient(c, Slate, 2, 7);
    for (int i = 0; i < 14; ++i) {
        // Fourteen grey blobs form a hilly row from x 80 to 574, with heights following a sine of
        // the index and radii from 30 to 50.
        c.fill_circle(80 + i * 38, 330 + std::sin(i) * 20, 30 + hash01(i, 0, 4) * 20,
                      shade(Grey, 5 + i % 3));
    }
    draw_bomb(c, 230, 320, 30, 0, false);
    draw_bomb(c, 410, 320, 30, 0, false);
    logo_text(c, 320, 120, "DRAW GAME!", 5, Orange);
    c.text_centred(320, 210, "NOBODY WON THE ROUND", shade(Grey, 15), shade(Grey, 1), 2);
    return c;
}

void trophy(Canvas& c, double cx, double top) {
    // The cup body, the flat rim at `top`, the side handles and the stem are drawn before the
    // base, so the base overlaps the stem's foot; the whole cup is 130 high.
    c.shaded_ellipse(cx, top + 40, 50, 44, Yellow, 6, 13);
    c.fill_rect(cx - 50, top, 100, 40, shade(Yellow, 10));
    c.fill_ellipse(cx, top, 50, 10, shade(Yellow, 6));
    c.ring(cx - 58, top + 30, 18, 6, shade(Yellow, 10));
    c.ring(cx + 58, top + 30, 18, 6, shade(Yellow, 10));
    c.fill_rect(cx - 10, top + 80, 20, 30, shade(Yellow, 9));
    c.bevel_rect(cx - 45, top + 108, 90, 22, Brown, 7, 3);
}

Canvas draw_victory(int scale, const std::string& title, int ramp, int dim = 0) {
    Canvas c(640, 480, scale);
    c.paint(0, 0, 640, 480, [&](double x, double y) {
        double a = std::atan2(y - 260, x - 320);
        // There are 24 rays of 15 degrees around (320, 260); adding 24 makes the sector number
        // non-negative before the parity test.
        bool ray = static_cast<int>(std::floor(a / (kPi / 12)) + 24) % 2 == 0;
        // The black player's page is drawn a shade darker than the white player's.
        return static_cast<int>(shade(ramp, (ray ? 5 : 3) - dim));
    });
    trophy(c, 320, 220);
    c.text_centred(320, 325, "WINNER", shade(Grey, 1), shade(Yellow, 14), 2);
    // A Grey ramp title would show little contrast, so those pages letter in Yellow instead.
    logo_text(c, 320, 60, title, 5, ramp == Grey ? Yellow : ramp);
    c.text_centred(320, 140, "WINS THE MATCH!", shade(Grey, 15), shade(Grey, 1), 3);
    return c;
}

// Inline pictures of the help pages; index 0 around them is transparent.
Canvas help_canvas(const char* name, int scale) {
    // The canvas size comes from the help picture registered under `name`.
    const HelpPicture& p = help_picture(name);
    return Canvas(p.width, p.height, scale);
}

Canvas draw_page_logo(int scale) {
    Canvas c = help_canvas("QFLOGO", scale);
    logo_text(c, 120, 6, "QUILLFIRE", 4, Yellow);
    return c;
}

// A key cap at (x, y), as wide as its legend needs.
double key_cap(Canvas& c, double x, double y, const std::string& legend) {
    // Caps are 26 high and at least 26 wide, otherwise the legend width plus 10; a 40-wide legend
    // gives 50. The width is returned so callers can place what follows.
    const double w = std::max(26, text_width(legend) + 10);
    c.bevel_rect(x, y, w, 26, Grey, 10, 3);
    c.text_centred(x + w / 2, y + 7, legend, shade(Grey, 1), shade(Grey, 12), 1);
    return w;
}

// Each default keyboard layout: its walking keys as an inverted T, its two action keys
// beside them, the player's number below.
Canvas draw_page_keys(int scale) {
    Canvas c = help_canvas("QFKEYS", scale);
    double ox = 4;
    // Walking keys sit on a 28 pitch; action caps start at ox + 88. For example, with widths 26
    // and 40, right = 4 + 88 + 40 = 132, the label is centred at 68, and the next layout begins at
    // 156.
    for (std::size_t p = 0; p < game::kDefaultKeyLayouts.size(); ++p) {
        const game::KeyLayout& keys = game::kDefaultKeyLayouts[p];
        auto legend = [&](int slot) { return key_legend(keys[static_cast<std::size_t>(slot)]); };
        key_cap(c, ox + 28, 2, legend(game::kKeyUp));
        key_cap(c, ox, 30, legend(game::kKeyLeft));
        key_cap(c, ox + 28, 30, legend(game::kKeyDown));
        key_cap(c, ox + 56, 30, legend(game::kKeyRight));
        const double w1 = key_cap(c, ox + 88, 2, legend(game::kKeyButton1));
        const double w2 = key_cap(c, ox + 88, 30, legend(game::kKeyButton2));
        const double right = ox + 88 + std::max(w1, w2);
        c.text_centred((ox + right) / 2, 62, "PLAYER " + std::to_string(p + 1), shade(Grey, 15),
                       shade(Grey, 1), 1);
        ox = right + 24;
    }
    return c;
}

Canvas draw_page_powers(int scale) {
    Canvas c = help_canvas("QFPOWER", scale);
    // Thirteen symbols sit side by side in 40-wide cells, covering x 0 to 520.
    for (int k = 0; k < 13; ++k) draw_powerup_symbol(c, k, k * 40, 1, 0);
    return c;
}

Canvas draw_page_network(int scale) {
    Canvas c = help_canvas("QFNET", scale);
    for (int k = 0; k < 2; ++k) {
        double x = 20 + k * 160;
        c.bevel_rect(x, 8, 70, 46, Slate, 8, 3);
        c.fill_rect(x + 6, 14, 58, 30, shade(Navy, 5));
        c.text_centred(x + 35, 23, k ? "GUEST" : "HOST", shade(Yellow, 14), shade(Grey, 1), 1);
    }
    // Six dots run from x 106 to 156 across the gap between the host box, which ends at 90, and
    // the guest box, which starts at 180.
    for (int i = 0; i < 6; ++i) c.fill_circle(106 + i * 10, 31, 2.5, shade(Cyan, 12));
    c.text_centred(130, 60, "UDP 8000", shade(Grey, 15), shade(Grey, 1), 1);
    return c;
}

Canvas draw_page_bomb(int scale) {
    Canvas c = help_canvas("QFBOMB", scale);
    draw_bomb(c, 18, 20, 10, 1, true);
    // The outline comes after the bomb so that it surrounds what was just drawn.
    c.outline(shade(Grey, 1));
    return c;
}

}  // namespace

Canvas draw_window_icon(int size) {
    Canvas c(size, size, 1);
    double r = size * 0.36;
    // The bomb sits left of and below the centre; for size 32 it is centred at (14.72, 18.56) with
    // radius 11.52.
    draw_bomb(c, size * 0.46, size * 0.58, r, 1, true);
    return c;
}

std::vector<PictureRecipe> screen_picture_recipes() {
    // The list order is fixed: these named pictures come first, then GLUE0 to 6, VICTORY0 to 9 and
    // TEAM0 to 9.
    std::vector<PictureRecipe> out = {
        {"WINZ", draw_winz},
        {"TITLE", draw_title},
        {"VTLOGO", [](int s) { return draw_logo_slide(s, "ZEPHON", "PRESENTS", Cyan, 1); }},
        {"RZLOGO",
         [](int s) {
             return draw_logo_slide(s, "OPEN SOURCE", "A PROCEDURAL PRODUCTION", Orange, 2);
         }},
        {"MAINMENU", draw_main_menu},
        {"RESULTS", draw_results},
        {"ROULETTE", draw_roulette_backdrop},
        {"DRAW", draw_draw_page},
        {"QFLOGO", draw_page_logo},
        {"QFKEYS", draw_page_keys},
        {"QFPOWER", draw_page_powers},
        {"QFNET", draw_page_network},
        {"QFBOMB", draw_page_bomb},
    };
    for (int n = 0; n < 7; ++n) {
        // n is captured by value, so each recipe keeps its own page number after the loop has
        // moved on.
        out.push_back({"GLUE" + std::to_string(n), [n](int s) { return draw_glue(n, s); }});
    }
    for (int n = 0; n < 10; ++n) {
        out.push_back({"VICTORY" + std::to_string(n), [n](int s) {
                           // Players 1 and 2 both get the Grey ramp and so a Yellow title; dim 2
                           // turns the second page's rays into shades 3 and 1.
                           return draw_victory(s, "PLAYER " + std::to_string(n + 1), colour_ramp(n),
                                               n == 1 ? 2 : 0);
                       }});
    }
    for (int n = 0; n < 10; ++n) {
        std::string name =
            n == 0 ? "WHITE TEAM" : (n == 1 ? "RED TEAM" : "TEAM " + std::to_string(n));
        // Team 1 takes Red, overriding colour_ramp(1), which is Grey; team pages never pass a dim.
        int ramp = n == 1 ? Red : (n == 0 ? Grey : colour_ramp(n));
        out.push_back({"TEAM" + std::to_string(n),
                       [name, ramp](int s) { return draw_victory(s, name, ramp); }});
    }
    return out;
}

}  // namespace zephon::tools
