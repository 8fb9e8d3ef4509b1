// The eleven stage themes: field pictures, solid and brick tiles, burning bricks, and the
// editor's neutral tiles.
#include <cmath>
#include <string>

#include "tools/makedata/art_sets.h"

namespace zephon::tools {
namespace {

// Size of one board tile in classic pixels; the field picture's 600 x 396 floor holds exactly 15 x
// 11 of these, and every tile canvas is made at this size.
constexpr int kTileW = 40, kTileH = 36;
constexpr int kHotX = 20, kHotY = 35;  // bottom centre: a tile's anchor is its bottom row

// Each value picks one drawing branch in floor_at, draw_solid or draw_brick; several themes share
// a pattern and differ only in the colour ramps they use.
enum class Floor { Checker, Planks, Noise, Ice, Waves, Grid };
enum class Solid { Block, Pillar, Rock, Tomb, Coral, Trunk, Machine };
enum class Brick { Bricks, Crate, Bale, Coal, Castle, Pumpkin, Shell, Bush, Can, Goo };

// A theme pairs each pattern with the colour ramp it is shaded on; floor_lo is the floor's base
// shade, and the floor patterns reach from floor_lo - 2 (seams, grid lines) up to floor_lo + 3.
struct Theme {
    const char* name;
    int floor_ramp, floor_lo;
    Floor floor;
    int solid_ramp;
    Solid solid;
    int brick_ramp;
    Brick brick;
    int frame_ramp;  // the border around the board
};

// Indexed by stage number 0..10; every stage loop in this file runs s from 0 to 10, so a new theme
// also needs those loop bounds raised.
const Theme kThemes[11] = {
    {"NEW TRADITIONALIST", Teal, 5, Floor::Checker, Slate, Solid::Block, Brown, Brick::Bricks,
     Slate},
    {"CLASSIC GREEN ACRES", Olive, 6, Floor::Noise, Grey, Solid::Rock, Sand, Brick::Bale, Brown},
    {"HOCKEY RINK", Cyan, 10, Floor::Ice, Blue, Solid::Block, Cyan, Brick::Crate, Red},
    {"ANCIENT EGYPT", Sand, 7, Floor::Grid, Orange, Solid::Pillar, Brown, Brick::Crate, Sand},
    {"COAL MINE", Brown, 3, Floor::Noise, Slate, Solid::Rock, Grey, Brick::Coal, Brown},
    {"BEACH", Sand, 9, Floor::Waves, Grey, Solid::Rock, Yellow, Brick::Castle, Cyan},
    {"ALIENS", Purple, 3, Floor::Grid, Slate, Solid::Machine, Teal, Brick::Goo, Purple},
    {"HAUNTED HOUSE", Navy, 5, Floor::Planks, Grey, Solid::Tomb, Orange, Brick::Pumpkin, Purple},
    {"UNDER THE OCEAN", Blue, 5, Floor::Waves, Pink, Solid::Coral, Sand, Brick::Shell, Teal},
    {"DEEP FOREST GREEN", Olive, 4, Floor::Noise, Brown, Solid::Trunk, Olive, Brick::Bush, Brown},
    {"INNER CITY TRASH", Slate, 3, Floor::Checker, Grey, Solid::Block, Grey, Brick::Can, Orange},
};

// Floor colour at a board position, shared by the field picture and the blank tiles.
int floor_at(const Theme& t, int stage, double x, double y) {
    // col and row are the tile under the point and fx, fy the offset inside it; n is a fine noise
    // term seeded per stage, so two themes sharing a pattern still get different textures.
    const int lo = t.floor_lo;
    int col = static_cast<int>(std::floor(x / kTileW)),
        row = static_cast<int>(std::floor(y / kTileH));
    double fx = x - col * kTileW, fy = y - row * kTileH;
    double n = value_noise(x / 6, y / 6, 100 + stage);
    switch (t.floor) {
    // Alternates the base shade and the next one by tile parity, and lifts a point one shade more
    // where the noise exceeds 0.7, so shades run from lo to lo + 2.
    case Floor::Checker: return shade(t.floor_ramp, lo + ((col + row) % 2) + (n > 0.7 ? 1 : 0));
    case Floor::Planks: {
        // Planks are 9 pixels tall; shifting x by 17 per plank before taking it modulo 60 staggers
        // the vertical seams from plank to plank, and both kinds of seam are one pixel wide at lo
        // - 2.
        int plank = static_cast<int>(y / 9);
        double seam = std::fmod(x + plank * 17, 60);
        if (std::fmod(y, 9) < 1 || seam < 1) return shade(t.floor_ramp, lo - 2);
        return shade(t.floor_ramp, lo + static_cast<int>(n * 2.5));
    }
    case Floor::Noise:
        return shade(t.floor_ramp,
                     lo + static_cast<int>(value_noise(x / 3, y / 3, 7 + stage) * 3.2));
    case Floor::Ice: {
        // The streak noise is slanted along a diagonal; the Blue lines at shade 12 trace only the
        // top and left edges of tiles in every third row, whatever the theme's ramp.
        double streak = value_noise(x / 30 + y / 50, y / 4, 3);
        if ((fy < 1 || fx < 1) && (row % 3 == 0)) return shade(Blue, 12);
        return shade(t.floor_ramp, lo + static_cast<int>(streak * 3.5));
    }
    case Floor::Waves: {
        // Nested sines bend the wave crests; w + 1 is clamped to 0..2.9 so the truncation adds 0,
        // 1 or 2 shades.
        double w = std::sin(x / 9 + std::sin(y / 13) * 2) + value_noise(x / 8, y / 8, 5 + stage);
        return shade(t.floor_ramp, lo + static_cast<int>(std::clamp(w + 1, 0.0, 2.9)));
    }
    case Floor::Grid:
        // A one-pixel dark line along each tile's top and left edge outlines every tile.
        if (fx < 1 || fy < 1) return shade(t.floor_ramp, lo - 2);
        return shade(t.floor_ramp, lo + (n > 0.55 ? 1 : 0));
    }
    // Reached only if t.floor holds a value outside the enumeration.
    return shade(t.floor_ramp, lo);
}

void draw_solid(Canvas& c, const Theme& t, double ox, double oy) {
    // ox, oy is the tile's top-left corner and the shapes use fixed offsets sized for 40 x 36;
    // Rock, Tomb, Coral and Trunk paint a full background first, Block and Machine cover the tile
    // with a bevel, while Pillar leaves a transparent margin.
    const int r = t.solid_ramp;
    switch (t.solid) {
    case Solid::Block:
        // A raised outer block, a recessed band at shade 7, then a raised inner plate at shade 9,
        // all on the same ramp.
        c.bevel_rect(ox, oy, kTileW, kTileH, r, 8, 3);
        c.fill_rect(ox + 8, oy + 8, kTileW - 16, kTileH - 16, shade(r, 7));
        c.bevel_rect(ox + 10, oy + 10, kTileW - 20, kTileH - 20, r, 9, 2);
        break;
    case Solid::Pillar:
        c.fill_rect(ox + 1, oy + 1, kTileW - 2, kTileH - 2, shade(r, 5));
        c.bevel_rect(ox + 3, oy, kTileW - 6, 7, r, 10, 2);
        c.bevel_rect(ox + 3, oy + kTileH - 7, kTileW - 6, 7, r, 8, 2);
        for (int i = 0; i < 4; ++i)
            c.fill_rect(ox + 8 + i * 7, oy + 7, 4, kTileH - 14, shade(r, 9 - (i % 2)));
        break;
    case Solid::Rock:
        // The rock sits on ground one shade below the floor's base shade, so it blends with the
        // stage floor.
        c.fill_rect(ox, oy, kTileW, kTileH, shade(t.floor_ramp, t.floor_lo - 1));
        c.shaded_ellipse(ox + 20, oy + 19, 19, 16, r, 4, 12);
        c.shaded_ellipse(ox + 13, oy + 14, 7, 5, r, 7, 13);
        break;
    case Solid::Tomb:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Navy, 3));
        c.fill_ellipse(ox + 20, oy + 12, 14, 10, shade(r, 9));
        c.fill_rect(ox + 6, oy + 12, 28, 22, shade(r, 9));
        c.fill_rect(ox + 4, oy + 31, 32, 5, shade(Brown, 5));
        c.fill_rect(ox + 18, oy + 8, 4, 16, shade(r, 5));
        c.fill_rect(ox + 13, oy + 12, 14, 4, shade(r, 5));
        break;
    case Solid::Coral:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Blue, 4));
        for (int i = 0; i < 5; ++i) {
            double bx = ox + 6 + i * 7;
            c.line(bx, oy + 34, bx + (i % 2 ? 3 : -3), oy + 8 + (i % 3) * 3, 5,
                   shade(r, 8 + i % 3));
            c.fill_circle(bx + (i % 2 ? 3 : -3), oy + 8 + (i % 3) * 3, 3.5, shade(r, 12));
        }
        break;
    case Solid::Trunk:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Olive, 3));
        c.shaded_ellipse(ox + 20, oy + 18, 18, 17, r, 3, 9);
        for (int i = 0; i < 3; ++i) c.ring(ox + 20, oy + 18, 14 - i * 4, 1, shade(r, 4));
        break;
    case Solid::Machine:
        c.bevel_rect(ox, oy, kTileW, kTileH, r, 6, 3);
        c.fill_rect(ox + 7, oy + 7, 26, 10, shade(Navy, 2));
        for (int i = 0; i < 4; ++i)
            c.fill_rect(ox + 9 + i * 6, oy + 9, 4, 6, shade(i % 2 ? Cyan : Green, 12));
        c.fill_circle(ox + 12, oy + 26, 4, shade(Red, 11));
        c.fill_circle(ox + 28, oy + 26, 4, shade(Yellow, 12));
        break;
    }
}

// `crack` 0..1 breaks the brick up for the burning animation.
void draw_brick(Canvas& c, const Theme& t, double ox, double oy, std::uint32_t seed) {
    // The seed only moves the Coal lumps; draw_tiles and draw_burning_bricks both pass 11 + stage,
    // so the burning animation starts from the same brick as the still tile.
    const int r = t.brick_ramp;
    switch (t.brick) {
    case Brick::Bricks:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Grey, 6));
        // Four courses 9 pixels apart, with 18-pixel bricks on a 20-pixel pitch; odd courses shift
        // by 10, and starting k at -1 covers the part-brick on the left, e.g. course 1, k = -1
        // gives bx = ox - 9, clipped to ox..ox + 9.
        for (int row = 0; row < 4; ++row) {
            for (int k = -1; k < 3; ++k) {
                double bx = ox + k * 20 + (row % 2) * 10 + 1, by = oy + row * 9 + 1;
                double x0 = std::max(bx, ox), x1 = std::min(bx + 18, ox + kTileW);
                // The face shade alternates with k + row; for k = -1 on even courses (k + row) % 2
                // is -1, which gives shade 7 there instead of 8 or 9.
                if (x1 > x0) c.bevel_rect(x0, by, x1 - x0, 7, r, 8 + (k + row) % 2, 1.5);
            }
        }
        break;
    case Brick::Crate:
        c.bevel_rect(ox + 1, oy + 1, kTileW - 2, kTileH - 2, r, 9, 3);
        c.line(ox + 5, oy + 5, ox + 35, oy + 31, 3, shade(r, 6));
        c.line(ox + 35, oy + 5, ox + 5, oy + 31, 3, shade(r, 6));
        c.ring(ox + 20, oy + 18, 30, 0.01, shade(r, 6));
        break;
    case Brick::Bale:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(t.floor_ramp, t.floor_lo));
        c.shaded_ellipse(ox + 20, oy + 18, 19, 17, r, 6, 13);
        for (int i = 0; i < 7; ++i) {
            c.line(ox + 6 + i * 5, oy + 6 + (i % 2) * 3, ox + 4 + i * 5, oy + 30, 1, shade(r, 7));
        }
        c.fill_rect(ox + 2, oy + 11, 36, 2, shade(Brown, 6));
        c.fill_rect(ox + 2, oy + 24, 36, 2, shade(Brown, 6));
        break;
    case Brick::Coal:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Brown, 3));
        for (int i = 0; i < 6; ++i) {
            // Six lumps in two rows of three; the hash of the lump index and seed shifts each lump
            // up to 3 pixels right, the same way every time for a given seed.
            double bx = ox + 8 + (i % 3) * 12 + hash01(i, 1, seed) * 3, by = oy + 10 + (i / 3) * 14;
            c.shaded_ellipse(bx, by, 8, 7, Grey, 1, 6);
        }
        c.fill_circle(ox + 14, oy + 9, 1, shade(Cyan, 14));
        c.fill_circle(ox + 29, oy + 25, 1, shade(Yellow, 14));
        break;
    case Brick::Castle:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(t.floor_ramp, t.floor_lo));
        c.bevel_rect(ox + 4, oy + 12, 32, 22, r, 9, 2);
        for (int i = 0; i < 3; ++i) c.bevel_rect(ox + 4 + i * 12, oy + 6, 8, 8, r, 10, 1.5);
        c.fill_ellipse(ox + 20, oy + 28, 4, 6, shade(Brown, 4));
        break;
    case Brick::Pumpkin:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Navy, 4));
        c.shaded_ellipse(ox + 20, oy + 21, 17, 13, r, 6, 13);
        c.line(ox + 20, oy + 9, ox + 22, oy + 4, 3, shade(Olive, 7));
        c.fill_polygon({{ox + 12, oy + 17}, {ox + 16, oy + 14}, {ox + 17, oy + 19}},
                       shade(Yellow, 14));
        c.fill_polygon({{ox + 28, oy + 17}, {ox + 24, oy + 14}, {ox + 23, oy + 19}},
                       shade(Yellow, 14));
        c.fill_polygon({{ox + 12, oy + 24}, {ox + 28, oy + 24}, {ox + 20, oy + 29}},
                       shade(Yellow, 14));
        break;
    case Brick::Shell:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Blue, 5));
        c.shaded_ellipse(ox + 20, oy + 20, 17, 14, r, 7, 14);
        for (int i = -3; i <= 3; ++i)
            c.line(ox + 20, oy + 32, ox + 20 + i * 5, oy + 8, 1, shade(r, 6));
        break;
    case Brick::Bush:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Olive, 3));
        for (int i = 0; i < 5; ++i) {
            c.shaded_ball(ox + 9 + (i % 3) * 11, oy + 11 + (i / 3) * 12 + (i % 2) * 2, 10, r, 4,
                          11);
        }
        c.fill_circle(ox + 12, oy + 10, 1.5, shade(Red, 11));
        c.fill_circle(ox + 27, oy + 24, 1.5, shade(Red, 11));
        break;
    case Brick::Can:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Slate, 3));
        c.fill_rect(ox + 6, oy + 6, 28, 28, shade(r, 7));
        for (int i = 0; i < 5; ++i) c.fill_rect(ox + 8 + i * 5, oy + 8, 2, 24, shade(r, 10));
        c.fill_ellipse(ox + 20, oy + 6, 15, 4, shade(r, 11));
        c.fill_rect(ox + 16, oy + 1, 8, 3, shade(r, 5));
        break;
    case Brick::Goo:
        c.fill_rect(ox, oy, kTileW, kTileH, shade(Purple, 3));
        c.shaded_ellipse(ox + 20, oy + 20, 18, 15, r, 5, 13);
        c.fill_circle(ox + 13, oy + 16, 3, shade(r, 14));
        c.fill_circle(ox + 26, oy + 23, 2, shade(r, 14));
        break;
    }
}

// Each tile canvas starts fully transparent, so whatever a drawing leaves unpainted stays
// see-through.
Canvas tile_canvas(int scale) { return Canvas(kTileW, kTileH, scale); }

AniArt draw_tiles(int stage, int scale) {
    // stage must be 0..10 because it indexes kThemes unchecked; the blank tile samples the floor
    // one tile right and down (x + 40, y + 36), i.e. board column 1, row 1, which for Checker has
    // the same parity as the corner.
    const Theme& t = kThemes[stage];
    AniArt art;
    std::string n = std::to_string(stage);
    Canvas blank = tile_canvas(scale);
    blank.paint(0, 0, kTileW, kTileH,
                [&](double x, double y) { return floor_at(t, stage, x + 40, y + 36); });
    Canvas solid = tile_canvas(scale);
    draw_solid(solid, t, 0, 0);
    Canvas brick = tile_canvas(scale);
    draw_brick(brick, t, 0, 0, 11u + stage);
    // The frame names repeat across stages; only the sequence names carry the stage number, e.g.
    // "tile 3 solid".
    art.add_sequence("tile " + n + " brick",
                     {art.add_frame("brick", std::move(brick), kHotX, kHotY)});
    art.add_sequence("tile " + n + " solid",
                     {art.add_frame("solid", std::move(solid), kHotX, kHotY)});
    art.add_sequence("tile " + n + " blank",
                     {art.add_frame("blank", std::move(blank), kHotX, kHotY)});
    return art;
}

// Ten frames: the brick catches fire, cracks, collapses and leaves a few embers.
AniArt draw_burning_bricks(int stage, int scale) {
    const Theme& t = kThemes[stage];
    AniArt art;
    std::vector<int> frames;
    // broken = f / 9 goes from 0 to 1: at f = 0 no chunk is dropped because hash01 is never
    // negative, and at f = 9 the threshold 1.1 exceeds every hash, so the brick is gone and only
    // flames remain.
    for (int f = 0; f < 10; ++f) {
        // The intact brick is redrawn each frame and read back pixel by pixel, so the paint
        // callback can drop and darken pieces of it on the fresh canvas.
        Canvas whole = tile_canvas(scale);
        draw_brick(whole, t, 0, 0, 11u + stage);
        Canvas c = tile_canvas(scale);
        const double broken = f / 9.0;
        c.paint(0, 0, kTileW, kTileH, [&](double x, double y) -> int {
            // Pieces drop out in a fixed random order and the rest darkens with heat.
            double chunk = hash01(static_cast<int>(x / 5), static_cast<int>(y / 5), 77);
            if (chunk < broken * 1.1) return -1;
            // x and y are classic pixel centres, so x * scale lands on the matching real pixel of
            // whole; the min guards the last column and row.
            int rx = std::min(whole.real_width() - 1, static_cast<int>(x * scale));
            int ry = std::min(whole.real_height() - 1, static_cast<int>(y * scale));
            int v = whole.at(rx, ry);
            // The pixel is read as ramp v / 16 and shade v % 16; the shade drops by up to 6 as the
            // brick breaks, e.g. by 2 at f = 3, but never below 1.
            int s = v % 16 - static_cast<int>(broken * 6);
            return v == kTransparent ? -1 : shade(v / 16, std::max(1, s));
        });
        // Flame height follows half a sine period: 10 pixels at f = 0, about 26 at f = 4 and 5,
        // and about 10 again at f = 9.
        const double h = 10 + 16 * std::sin(broken * 3.14159);
        for (int k = 0; k < 4; ++k) {
            // Four flames spread across the tile, jittered per frame by hashes of f and k so they
            // flicker; each is an orange tongue of 0.6 to 1 times h with a yellow core of h / 2.
            double fx = 6 + k * 9 + hash01(f, k, 5) * 4, fy = 34 - hash01(k, f, 9) * 6;
            c.fill_polygon(
                {{fx - 5, fy}, {fx + 5, fy}, {fx + 1, fy - h * (0.6 + 0.4 * hash01(k, f, 3))}},
                shade(Orange, 11));
            c.fill_polygon({{fx - 2.5, fy}, {fx + 2.5, fy}, {fx, fy - h * 0.5}}, shade(Yellow, 14));
        }
        frames.push_back(art.add_frame("burn " + std::to_string(f), std::move(c), kHotX, kHotY));
    }
    art.add_sequence("flame brick " + std::to_string(stage), frames);
    return art;
}

// The editor's palette tiles: "tile 0" draws like the first stage, "tile -1" is a neutral
// outline set used where no stage is chosen.
AniArt draw_editor_tiles(int scale) {
    AniArt art;
    const Theme& t = kThemes[0];
    // Both passes make the same three sequence names, differing only in the number: 0 reuses theme
    // 0 with its floor sampled from the board corner (no offset, unlike draw_tiles), and -1 is
    // flat grey with a brown inset for the brick.
    for (int which : {0, -1}) {
        std::string n = std::to_string(which);
        Canvas blank = tile_canvas(scale), solid = tile_canvas(scale), brick = tile_canvas(scale);
        if (which == 0) {
            blank.paint(0, 0, kTileW, kTileH,
                        [&](double x, double y) { return floor_at(t, 0, x, y); });
            draw_solid(solid, t, 0, 0);
            draw_brick(brick, t, 0, 0, 11u);
        } else {
            blank.fill_rect(0, 0, kTileW, kTileH, shade(Grey, 3));
            blank.fill_rect(1, 1, kTileW - 2, kTileH - 2, shade(Grey, 2));
            solid.bevel_rect(0, 0, kTileW, kTileH, Grey, 9, 3);
            brick.fill_rect(0, 0, kTileW, kTileH, shade(Grey, 3));
            brick.bevel_rect(4, 4, kTileW - 8, kTileH - 8, Brown, 9, 2);
        }
        art.add_sequence("tile " + n + " blank",
                         {art.add_frame("blank " + n, std::move(blank), kHotX, kHotY)});
        art.add_sequence("tile " + n + " solid",
                         {art.add_frame("solid " + n, std::move(solid), kHotX, kHotY)});
        art.add_sequence("tile " + n + " brick",
                         {art.add_frame("brick " + n, std::move(brick), kHotX, kHotY)});
    }
    return art;
}

// The full-screen picture under the board: the floor where the 15 x 11 board lies (its
// top-left corner at (20, 68)), a themed frame around it and the stage name in the top
// strip beside the score panels' space.
Canvas draw_field(int stage, int scale) {
    // The numbers follow the tile size: the floor box of 600 x 396 at (20, 68) is 15 x 40 by 11 x
    // 36, and the bevel at (12, 60) is 8 pixels larger on each side, its 5-pixel rim leaving a
    // 3-pixel flat border around the floor.
    const Theme& t = kThemes[stage];
    Canvas c(640, 480, scale);
    c.paint(0, 0, 640, 480, [&](double x, double y) {
        double n = value_noise(x / 22, y / 22, 40 + stage);
        // The background outside the frame is coarse noise on the frame ramp, shades 3 to 6.
        return static_cast<int>(shade(t.frame_ramp, 3 + static_cast<int>(n * 4)));
    });
    c.bevel_rect(12, 60, 616, 412, t.frame_ramp, 7, 5);
    c.paint(20, 68, 600, 396,
            [&](double x, double y) { return floor_at(t, stage, x - 20, y - 68); });
    c.text_centred(320, 50, t.name, shade(Yellow, 14), shade(Grey, 1), 1);
    return c;
}

}  // namespace

// Two animation recipes per stage, "TILES<n>" and "XBRICK<n>", plus the single "EDIT" set, 23 in
// all; each lambda captures s by value, so the drawing can run later at any scale.
std::vector<AniRecipe> stage_animation_recipes() {
    std::vector<AniRecipe> out;
    for (int s = 0; s <= 10; ++s) {
        out.push_back(
            {"TILES" + std::to_string(s), [s](int scale) { return draw_tiles(s, scale); }});
        out.push_back({"XBRICK" + std::to_string(s),
                       [s](int scale) { return draw_burning_bricks(s, scale); }});
    }
    out.push_back({"EDIT", draw_editor_tiles});
    return out;
}

// One full-screen picture recipe per stage, "FIELD0" to "FIELD10".
std::vector<PictureRecipe> stage_picture_recipes() {
    std::vector<PictureRecipe> out;
    for (int s = 0; s <= 10; ++s) {
        out.push_back(
            {"FIELD" + std::to_string(s), [s](int scale) { return draw_field(s, scale); }});
    }
    return out;
}

}  // namespace zephon::tools
