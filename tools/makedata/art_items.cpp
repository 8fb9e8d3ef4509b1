// Bombs, flames, power-ups, board extras, rovers, the clock digits and the small
// front-end sprites.
#include <cmath>
#include <string>

#include "tools/makedata/art_sets.h"

namespace zephon::tools {
namespace {

constexpr double kPi = 3.14159265358979;
// Board tile size in classic pixels. Tile sprites put their hot spot at (20, 35), the bottom
// centre of the tile.
constexpr int kTileW = 40, kTileH = 36;

// Both tables are indexed by the power-up kind that draw_powerup_symbol switches on, 0 to 13, so
// their order must match its cases. Kind k is named kPowerNames[k] and framed in ramp
// kPowerRamps[k].
const char* const kPowerNames[14] = {"bomb",  "flame",    "disease", "kicker",    "skate",
                                     "punch", "grab",     "spooge",  "goldflame", "trigger",
                                     "jelly", "disease3", "random",  "clog"};
const int kPowerRamps[14] = {Blue, Red,    Olive, Brown, Cyan, Orange, Purple,
                             Teal, Yellow, Slate, Pink,  Navy, Grey,   Grey};

// Ten points, 36 degrees apart and starting at angle spin, alternate between the outer radius and
// 0.42 of it. With r = 5 the inner points sit 2.1 from the centre.
void star(Canvas& c, double cx, double cy, double r, double spin, std::uint8_t col) {
    std::vector<Point> pts;
    for (int i = 0; i < 10; ++i) {
        double a = spin + i * kPi / 5, rr = (i % 2) ? r * 0.42 : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.fill_polygon(pts, col);
}

// All sizes are multiples of s, so s = 1.3 gives a cranium with half-axes 9.1 by 7.8. The eye
// sockets and teeth use fixed grey levels; only the bone colour comes from the caller.
void skull(Canvas& c, double cx, double cy, double s, std::uint8_t bone) {
    c.fill_ellipse(cx, cy - 1 * s, 7 * s, 6 * s, bone);
    c.fill_rect(cx - 4 * s, cy + 3 * s, 8 * s, 4 * s, bone);
    c.fill_circle(cx - 3 * s, cy - 1 * s, 1.8 * s, shade(Grey, 1));
    c.fill_circle(cx + 3 * s, cy - 1 * s, 1.8 * s, shade(Grey, 1));
    c.fill_rect(cx - 2.5 * s, cy + 4.5 * s, 1.2 * s, 2.5 * s, shade(Grey, 3));
    c.fill_rect(cx + 1.3 * s, cy + 4.5 * s, 1.2 * s, 2.5 * s, shade(Grey, 3));
}

// An irregular seven-sided tongue standing on y = base and leaning right at its tip, with a yellow
// ellipse low in its body. w is the half-width and h the height.
void flame_shape(Canvas& c, double cx, double base, double w, double h, int ramp) {
    c.fill_polygon({{cx - w, base},
                    {cx - w * 0.9, base - h * 0.45},
                    {cx - w * 0.3, base - h * 0.6},
                    {cx - w * 0.2, base - h},
                    {cx + w * 0.5, base - h * 0.55},
                    {cx + w, base - h * 0.35},
                    {cx + w, base}},
                   shade(ramp, 10));
    c.fill_ellipse(cx, base - h * 0.25, w * 0.55, h * 0.3, shade(Yellow, 13));
}

}  // namespace

// Draws a bomb of radius r centred at (cx, cy). spark picks the size and spin of the fuse spark,
// so successive values make it flicker. lit false leaves the fuse without a spark.
void draw_bomb(Canvas& c, double cx, double cy, double r, int spark, bool lit) {
    c.shaded_ball(cx, cy, r, Navy, 1, 9);
    // The band and cap carry the player colour.
    c.paint(cx - r, cy - r, 2 * r, 2 * r, [&](double x, double y) -> int {
        double dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy > r * r) return -1;
        // band is zero on a line through the centre tilted by -0.35. Points within 0.16r of band =
        // 0.15r form a diagonal stripe. Its level rises towards the upper left: where dx + dy is
        // near -1.4r it gets about 12, and at the lower right about 7.
        double band = dy - dx * 0.35;
        if (std::fabs(band - r * 0.15) < r * 0.16)
            return shade(Green, 6 + static_cast<int>((1 - (dx + dy) / (2 * r)) * 4));
        return -1;
    });
    // The cap sits on the upper right of the ball. The fuse runs from it up and to the right,
    // ending where the spark is drawn.
    c.fill_rect(cx + r * 0.3, cy - r * 1.05, r * 0.5, r * 0.35, shade(Green, 8));
    c.line(cx + r * 0.55, cy - r * 1.0, cx + r * 0.95, cy - r * 1.35, 1.6, shade(Brown, 9));
    if (lit) {
        // The outer star alternates radius 3.5 and 5 with spark's parity. The inner one cycles 2,
        // 2.5 and 3 with spark mod 3. Both turn a little further at each step.
        double sx = cx + r * 1.0, sy = cy - r * 1.42;
        star(c, sx, sy, 3.5 + (spark % 2) * 1.5, spark * 0.6, shade(Orange, 12));
        star(c, sx, sy, 2 + (spark % 3) * 0.5, spark * 0.9 + 0.3, shade(Yellow, 15));
    }
}

// Draws power-up kind 0 to 13 into the 40 by 36 tile whose top-left is (x, y). kind must stay in
// that range because it indexes kPowerRamps. glint runs from 0 to 1 and places a diagonal
// highlight; 0 draws none.
void draw_powerup_symbol(Canvas& c, int kind, double x, double y, double glint) {
    const int ramp = kPowerRamps[kind];
    // The framed square fills the tile except for a margin of about 2 pixels. Kind 13 passes 3
    // instead of 6 as the second ramp argument.
    c.bevel_rect(x + 2, y + 1, 36, 34, ramp, kind == 13 ? 3 : 6, 2.5);
    // (cx, cy) is the tile centre, and every symbol below is placed around it.
    const double cx = x + 20, cy = y + 18;
    const std::uint8_t ink = shade(Grey, 15), dark = shade(Grey, 1);
    switch (kind) {
    case 0: draw_bomb(c, cx - 1, cy + 2, 9, 1, true); break;
    case 1: flame_shape(c, cx, cy + 11, 9, 22, Orange); break;
    case 2: skull(c, cx, cy - 1, 1.3, shade(Grey, 14)); break;
    case 3:  // boot
        c.fill_rect(cx - 7, cy - 10, 8, 14, shade(Brown, 9));
        c.fill_ellipse(cx + 1, cy + 6, 11, 5, shade(Brown, 9));
        c.fill_rect(cx - 9, cy + 8, 21, 3, dark);
        break;
    case 4:  // skate with speed lines
        c.fill_rect(cx - 6, cy - 9, 9, 13, shade(Red, 10));
        c.fill_rect(cx - 8, cy + 3, 17, 5, shade(Red, 8));
        c.fill_circle(cx - 5, cy + 11, 2.5, dark);
        c.fill_circle(cx + 6, cy + 11, 2.5, dark);
        for (int i = 0; i < 3; ++i)
            c.line(cx - 16, cy - 6 + i * 5, cx - 10, cy - 6 + i * 5, 1.5, ink);
        break;
    case 5:  // boxing glove
        c.shaded_ellipse(cx + 2, cy - 1, 10, 9, Red, 6, 13);
        c.fill_rect(cx - 12, cy - 4, 7, 9, shade(Grey, 14));
        c.fill_ellipse(cx - 4, cy + 5, 4, 3, shade(Red, 9));
        break;
    case 6:  // open hand
        c.fill_ellipse(cx, cy + 4, 8, 7, shade(Skin, 11));
        for (int i = 0; i < 4; ++i)
            c.line(cx - 6 + i * 4, cy + 1, cx - 7 + i * 4.5, cy - 10 + (i == 0 ? 4 : 0), 3,
                   shade(Skin, 11));
        c.line(cx + 7, cy + 4, cx + 12, cy - 2, 3, shade(Skin, 11));
        break;
    case 7:  // a line of three bombs
        for (int i = 0; i < 3; ++i) draw_bomb(c, cx - 10 + i * 9, cy + 5 - i * 3, 5, i, false);
        break;
    case 8:  // golden flame under a crown
        flame_shape(c, cx, cy + 12, 9, 19, Yellow);
        c.fill_polygon({{cx - 8, cy - 7},
                        {cx - 8, cy - 14},
                        {cx - 4, cy - 10},
                        {cx, cy - 15},
                        {cx + 4, cy - 10},
                        {cx + 8, cy - 14},
                        {cx + 8, cy - 7}},
                       shade(Yellow, 14));
        break;
    case 9:  // detonator
        c.bevel_rect(cx - 9, cy - 2, 18, 12, Slate, 9, 1.5);
        c.line(cx, cy - 2, cx, cy - 12, 2, ink);
        c.fill_rect(cx - 6, cy - 14, 12, 3, shade(Red, 11));
        break;
    case 10:  // jelly bomb: a wobbly blob
        c.shaded_ellipse(cx, cy + 3, 11, 8, Pink, 6, 14);
        c.fill_circle(cx - 4, cy + 1, 1.5, dark);
        c.fill_circle(cx + 4, cy + 1, 1.5, dark);
        break;
    case 11:
        skull(c, cx - 8, cy + 3, 0.8, shade(Grey, 14));
        skull(c, cx + 8, cy + 3, 0.8, shade(Grey, 14));
        skull(c, cx, cy - 5, 0.9, shade(Green, 13));
        break;
    case 12: c.text_centred(cx + 1, cy - 10, "?", shade(Yellow, 15), dark, 3); break;
    // Kind 13 lands here.
    default:  // clogged: a crossed-out square
        c.line(cx - 10, cy - 10, cx + 10, cy + 10, 4, shade(Red, 11));
        c.line(cx + 10, cy - 10, cx - 10, cy + 10, 4, shade(Red, 11));
        break;
    }
    // The highlight's x runs from x + 6 at glint 0 to x + 34 at glint 1. draw_powers passes 0.3
    // and 0.7, which give x + 14.4 and x + 25.6.
    if (glint > 0) {
        double gx = x + 6 + glint * 28;
        c.line(gx, y + 4, gx - 6, y + 32, 2, shade(Grey, 15));
    }
}

namespace {

// Builds two four-frame bomb sequences on the tile. The value add_frame returns for each frame is
// collected, so each sequence lists its frames in drawing order.
AniArt draw_bombs(int scale) {
    AniArt art;
    std::vector<int> regular, jelly;
    for (int f = 0; f < 4; ++f) {
        Canvas c(kTileW, kTileH, scale);
        // Frames 1 and 2 use radius 13.3 instead of 12.5, so the looping bomb swells and shrinks.
        double r = 12.5 + (f == 1 || f == 2 ? 0.8 : 0);
        draw_bomb(c, 19, 21, r, f, true);
        c.outline(shade(Grey, 1));
        regular.push_back(art.add_frame("bomb " + std::to_string(f), std::move(c), 20, 35));
    }
    for (int f = 0; f < 4; ++f) {
        Canvas c(kTileW, kTileH, scale);
        // squash runs 0, 2.5, 0, -2.5 over the four frames. The blob's half-axes are 15.5 by 9.5
        // in frame 1 and 10.5 by 14.5 in frame 3.
        double squash = std::sin(f * kPi / 2) * 2.5;
        c.shaded_ellipse(20, 22 + squash * 0.5, 13 + squash, 12 - squash, Pink, 4, 13);
        // Picks out a green stripe where the normalised dy lies within 0.18 of 0.2, just below the
        // middle. Because dy is normalised by the squashed axes, the stripe stretches with the
        // blob.
        c.paint(4, 8, 32, 28, [&](double x, double y) -> int {
            double dx = (x - 20) / (13 + squash), dy = (y - 22) / (12 - squash);
            return (dx * dx + dy * dy < 1 && std::fabs(dy - 0.2) < 0.18) ? shade(Green, 9) : -1;
        });
        c.outline(shade(Grey, 1));
        jelly.push_back(art.add_frame("jelly " + std::to_string(f), std::move(c), 20, 35));
    }
    art.add_sequence("bomb regular green", regular);
    art.add_sequence("bomb jelly green", jelly);
    return art;
}

// Shows the unlit bomb with two smoke puffs that drift up and right and grow each frame. The
// larger puff goes from (31, 7) with radius 3 to (34, 2.5) with radius 6.
AniArt draw_duds(int scale) {
    AniArt art;
    std::vector<int> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas c(kTileW, kTileH, scale);
        draw_bomb(c, 19, 22, 12.5, 0, false);
        c.fill_circle(31 + f, 7 - f * 1.5, 3 + f, shade(Grey, 10 - f));
        c.fill_circle(27 + f * 0.5, 10 - f, 2 + f * 0.5, shade(Grey, 12 - f));
        c.outline(shade(Grey, 1));
        frames.push_back(art.add_frame("dud " + std::to_string(f), std::move(c), 20, 35));
    }
    art.add_sequence("bomb regular green dud", frames);
    return art;
}

// A bomb with an aerial whose light alternates between level 6 on even frames and level 14 on odd
// ones.
AniArt draw_trigger_bombs(int scale) {
    AniArt art;
    std::vector<int> frames;
    for (int f = 0; f < 4; ++f) {
        Canvas c(kTileW, kTileH, scale);
        draw_bomb(c, 18, 22, 12, 0, false);
        c.line(24, 12, 31, 3, 1.5, shade(Grey, 12));
        c.fill_circle(31, 3, 2.5, f % 2 ? shade(Red, 14) : shade(Red, 6));
        c.outline(shade(Grey, 1));
        frames.push_back(art.add_frame("trigger " + std::to_string(f), std::move(c), 20, 35));
    }
    art.add_sequence("bomb trigger green", frames);
    return art;
}

// Flame pieces: a beam whose outer glow takes the player colour around an orange body and
// a yellow-white core. `arms` says which sides of the cell the flame reaches: bit 0 north,
// 1 east, 2 south, 3 west.
Canvas flame_piece(int scale, int arms, int frame) {
    Canvas c(kTileW, kTileH, scale);
    // pulse peaks at frame 2 and falls by 0.12 per frame away from it: 0.76, 0.88, 1, 0.88 and
    // 0.76 for frames 0 to 4. It scales the width of every layer.
    const double pulse = 1.0 - std::fabs(frame - 2) * 0.12;
    const double layers[3] = {22 * pulse, 14 * pulse, 6 * pulse};
    const std::uint8_t colours[3] = {shade(Green, 10), shade(Orange, 11), shade(Yellow, 14)};
    // A tip (one arm only) reaches on past the centre towards the far edge and ends round.
    double ex = 20, ey = 18;
    // An arms value with one bit set is a tip. Its end point moves 9 pixels from the centre, away
    // from the arm it has. For example, arms 4 (south only) puts the round end at (20, 9), and the
    // beam runs from there to the bottom edge.
    if (arms == 4) ey = 9;
    if (arms == 1) ey = 27;
    if (arms == 2) ex = 11;
    if (arms == 8) ex = 29;
    // Layers are drawn from the outside in, so each narrower layer covers the middle of the one
    // before. At pulse 1 the half-widths are 13 (the glow gets 2 extra), 7 and 3.
    for (int l = 0; l < 3; ++l) {
        double half = layers[l] / 2 + (l == 0 ? 2 : 0);
        // The centre piece (arms 15) gets a disc 3 pixels wider than its beams, so the crossing
        // bulges past them.
        c.fill_circle(ex, ey, half + (arms == 15 ? 3 : 0), colours[l]);
        // Each arm is a rectangle from the end point to its edge of the tile: north from y 0 to
        // ey, south from ey to 36, west from x 0 to ex, and east from ex to 40.
        if (arms & 1) c.fill_rect(20 - half, 0, 2 * half, ey, colours[l]);
        if (arms & 4) c.fill_rect(20 - half, ey, 2 * half, 36 - ey, colours[l]);
        if (arms & 8) c.fill_rect(0, 18 - half, ex, 2 * half, colours[l]);
        if (arms & 2) c.fill_rect(ex, 18 - half, 40 - ex, 2 * half, colours[l]);
    }
    // Places five white sparks at positions taken from hash01 of the index, frame and arms. Each
    // sample point is turned into real pixels by multiplying by scale, then clamped to the last
    // column and row. A spark is drawn only where the flame has already coloured that pixel.
    for (int k = 0; k < 5; ++k) {
        double fx = hash01(k, frame, arms) * 40, fy = hash01(frame, k, arms + 9) * 36;
        if (c.at(std::min(c.real_width() - 1, static_cast<int>(fx * scale)),
                 std::min(c.real_height() - 1, static_cast<int>(fy * scale))) != kTransparent) {
            c.fill_circle(fx, fy, 1.2, shade(Grey, 15));
        }
    }
    return c;
}

AniArt draw_flames(int scale) {
    AniArt art;
    struct Piece {
        const char* name;
        int arms;
    };
    // Nine pieces of five frames each, with the hot spot (20, 17) near the tile centre. midwest
    // and mideast both use arms 10 (west and east), and midnorth and midsouth both use 5, so each
    // pair is drawn with the same arguments under different names.
    const Piece pieces[9] = {
        {"flame center green", 15},  {"flame midwest green", 10}, {"flame mideast green", 10},
        {"flame midnorth green", 5}, {"flame midsouth green", 5}, {"flame tipnorth green", 4},
        {"flame tipsouth green", 1}, {"flame tipwest green", 2},  {"flame tipeast green", 8}};
    for (const Piece& p : pieces) {
        std::vector<int> frames;
        for (int f = 0; f < 5; ++f) {
            frames.push_back(art.add_frame(std::string(p.name) + " " + std::to_string(f),
                                           flame_piece(scale, p.arms, f), 20, 17));
        }
        art.add_sequence(p.name, frames);
    }
    return art;
}

// Fourteen sequences, each named "power " plus kPowerNames[k]. Frames 1 and 2 carry the glint at
// 0.3 and 0.7; frames 0 and 3 have none.
AniArt draw_powers(int scale) {
    AniArt art;
    for (int k = 0; k < 14; ++k) {
        std::vector<int> frames;
        for (int f = 0; f < 4; ++f) {
            Canvas c(kTileW, kTileH, scale);
            draw_powerup_symbol(c, k, 0, 0, f == 1 ? 0.3 : (f == 2 ? 0.7 : 0));
            frames.push_back(art.add_frame(std::string(kPowerNames[k]) + " " + std::to_string(f),
                                           std::move(c), 20, 35));
        }
        art.add_sequence(std::string("power ") + kPowerNames[k], frames);
    }
    return art;
}

// A one-frame sequence: an ellipse with half-axes 14 by 4.5 centred at (16, 5), with the hot spot
// 2 pixels below its centre.
AniArt draw_shadow(int scale) {
    AniArt art;
    Canvas c(32, 10, scale);
    c.fill_ellipse(16, 5, 14, 4.5, shade(Grey, 2));
    art.add_sequence("shadow", {art.add_frame("shadow", std::move(c), 16, 7)});
    return art;
}

// Clock digits 0-9 and the colon, drawn white so that the clock's tint shows.
AniArt draw_clock_font(int scale) {
    AniArt art;
    std::vector<int> frames;
    // A frame's position in the sequence matches its character: digits 0 to 9 sit at positions 0
    // to 9 and the colon at 10. The colon's canvas is 6 wide and the digits' 12, and every hot
    // spot is the top-left corner.
    const char* chars = "0123456789:";
    for (int i = 0; i < 11; ++i) {
        std::string s(1, chars[i]);
        int w = i == 10 ? 6 : 12;
        Canvas c(w, 18, scale);
        c.text_outlined(1, -1, s, shade(Grey, 15), shade(Grey, 1), 2);
        frames.push_back(art.add_frame(std::string("digit ") + chars[i], std::move(c), 0, 0));
    }
    art.add_sequence("numeric font", frames);
    // A separate one-frame sequence of two rings side by side, with centres 10 pixels apart.
    Canvas inf(24, 14, scale);
    inf.ring(7, 7, 5.5, 2.2, shade(Grey, 15));
    inf.ring(17, 7, 5.5, 2.2, shade(Grey, 15));
    inf.outline(shade(Grey, 1));
    art.add_sequence("infinity", {art.add_frame("infinity", std::move(inf), 0, 0)});
    return art;
}

// Two 220 by 56 banner frames, orange then red, with the hot spot at the banner's centre.
AniArt draw_hurry(int scale) {
    AniArt art;
    std::vector<int> frames;
    for (int f = 0; f < 2; ++f) {
        Canvas c(220, 56, scale);
        c.bevel_rect(2, 2, 216, 52, f ? Red : Orange, 8, 4);
        c.text_centred(110, 12, "HURRY UP!", shade(Yellow, 15), shade(Grey, 1), 3);
        frames.push_back(art.add_frame("hurry " + std::to_string(f), std::move(c), 110, 28));
    }
    art.add_sequence("hurry", frames);
    return art;
}

// Each frame turns the four stars by pi / 16, so eight frames make a quarter turn. Because the
// stars are a quarter turn apart, frame 7 leads back into frame 0 with the same spacing. Both MISC
// and ROULETTE get this sequence.
void add_ring_sequence(AniArt& art, int scale) {
    std::vector<int> frames;
    for (int f = 0; f < 8; ++f) {
        Canvas c(56, 56, scale);
        c.ring(28, 28, 26, 5, shade(Yellow, 12));
        c.ring(28, 28, 24, 1.5, shade(Orange, 9));
        for (int k = 0; k < 4; ++k) {
            double a = f * kPi / 16 + k * kPi / 2;
            star(c, 28 + std::cos(a) * 23.5, 28 + std::sin(a) * 23.5, 4.5, a, shade(Grey, 15));
        }
        frames.push_back(art.add_frame("ring " + std::to_string(f), std::move(c), 28, 28));
    }
    art.add_sequence("ring", frames);
}

// The menu pointer: an arrow whose tip is at (20, 12). The screens draw its hot spot 16
// pixels below the top of the row it selects and 15 to 20 pixels left of the row's text, so
// the hot spot sits 11 rows below the tip (which then points at the middle of the text) and
// 10 columns left of it (which keeps the bobbing arrow clear of the text).
void add_cursor_sequence(AniArt& art, int scale) {
    std::vector<int> frames;
    for (int f = 0; f < 6; ++f) {
        Canvas c(24, 24, scale);
        // bob is sin(f * pi / 3) * 2, one full swing over the six frames. It shifts the whole
        // arrow sideways by up to 2 pixels.
        double bob = std::sin(f * kPi / 3) * 2;
        c.fill_polygon({{2 + bob, 2}, {20 + bob, 12}, {2 + bob, 22}, {7 + bob, 12}},
                       shade(Yellow, 13));
        c.outline(shade(Grey, 1));
        frames.push_back(art.add_frame("cursor " + std::to_string(f), std::move(c), 10, 23));
    }
    art.add_sequence("cursor1", frames);
}

// Holds several unrelated sequences in one file. Its ring and cursor sequences come from the same
// helpers that make ROULETTE and CURSOR.
AniArt draw_misc(int scale) {
    AniArt art;
    Canvas x(40, 24, scale);
    x.line(6, 3, 34, 21, 4, shade(Red, 11));
    x.line(34, 3, 6, 21, 4, shade(Red, 11));
    x.outline(shade(Grey, 1));
    art.add_sequence("xxx", {art.add_frame("xxx", std::move(x), 0, 0)});
    std::vector<int> sparkle;
    for (int f = 0; f < 6; ++f) {
        Canvas c(16, 16, scale);
        // The star grows and shrinks symmetrically: r is about 3.3 in frames 0 and 5 and about 6.8
        // in frames 2 and 3.
        double r = 2 + 5 * std::sin((f + 0.5) * kPi / 6);
        star(c, 8, 8, r, f * 0.4, shade(Yellow, 14));
        c.fill_circle(8, 8, r * 0.3, shade(Grey, 15));
        sparkle.push_back(art.add_frame("sparkle " + std::to_string(f), std::move(c), 8, 8));
    }
    art.add_sequence("goldfire", sparkle);
    add_cursor_sequence(art, scale);
    for (int team = 0; team < 2; ++team) {
        std::vector<int> frames;
        for (int f = 0; f < 4; ++f) {
            Canvas c(40, 16, scale);
            // Team 0 is light grey and team 1 red. Odd frames raise the level by 2, so the ring
            // flickers.
            std::uint8_t col = team ? shade(Red, 10 + f % 2 * 2) : shade(Grey, 13 + f % 2 * 2);
            c.paint(0, 0, 40, 16, [&](double px, double py) -> int {
                // Keeps points whose normalised squared distance in the ellipse with half-axes 18
                // by 6.5 lies between 0.55 and 1. The result is an elliptical band rather than a
                // filled disc.
                double dx = (px - 20) / 18, dy = (py - 8) / 6.5, d = dx * dx + dy * dy;
                return (d <= 1 && d >= 0.55) ? col : -1;
            });
            frames.push_back(art.add_frame(
                "teamring" + std::to_string(team) + " " + std::to_string(f), std::move(c), 20, 11));
        }
        art.add_sequence("teamring" + std::to_string(team), frames);
    }
    add_ring_sequence(art, scale);
    return art;
}

AniArt draw_roulette(int scale) {
    AniArt art;
    add_ring_sequence(art, scale);
    return art;
}

AniArt draw_cursor(int scale) {
    AniArt art;
    add_cursor_sequence(art, scale);
    return art;
}

// Unit vector of a direction index (0 up, 1 right, 2 down, 3 left).
void direction_vector(int d, double& dx, double& dy) {
    // d must be 0 to 3. The order matches kDirectionWords, so direction d is named north, east,
    // south or west.
    const double xs[4] = {0, 1, 0, -1}, ys[4] = {-1, 0, 1, 0};
    dx = xs[d];
    dy = ys[d];
}

// A chevron pointing along (dx, dy), centred at (cx, cy).
void chevron(Canvas& c, double cx, double cy, double dx, double dy, double size, std::uint8_t col) {
    // (px, py) is the direction turned a quarter turn, so the wings spread to either side. The six
    // points form an arrowhead with a notched back, its tip size pixels ahead of the centre.
    double px = -dy, py = dx;  // perpendicular
    c.fill_polygon(
        {{cx + dx * size, cy + dy * size},
         {cx - dx * size * 0.2 + px * size, cy - dy * size * 0.2 + py * size},
         {cx - dx * size * 0.6 + px * size * 0.6, cy - dy * size * 0.6 + py * size * 0.6},
         {cx + dx * size * 0.3, cy + dy * size * 0.3},
         {cx - dx * size * 0.6 - px * size * 0.6, cy - dy * size * 0.6 - py * size * 0.6},
         {cx - dx * size * 0.2 - px * size, cy - dy * size * 0.2 - py * size}},
        col);
}

// Four conveyor belts, one per direction, with four frames each. Each sequence is named "extra
// conveyor " plus the direction word.
AniArt draw_conveyors(int scale) {
    AniArt art;
    for (int d = 0; d < 4; ++d) {
        double dx, dy;
        direction_vector(d, dx, dy);
        std::vector<int> frames;
        for (int f = 0; f < 4; ++f) {
            Canvas c(kTileW, kTileH, scale);
            c.fill_rect(0, 0, kTileW, kTileH, shade(Grey, 4));
            // Directions 0 and 2 (north and south) run vertically.
            bool vertical = d % 2 == 0;
            c.paint(0, 0, kTileW, kTileH, [&](double x, double y) -> int {
                double along = vertical ? y : x;
                // Draws a dark stripe 2 pixels thick every 12 pixels, moving 3 pixels per frame
                // along the travel direction. The +120 keeps the argument positive, since fmod
                // keeps its sign. For north (dy = -1), frame 1 tests (y + 123) mod 12, so the
                // stripe at y 12 in frame 0 sits at y 9 in frame 1.
                double phase = std::fmod(along - (vertical ? dy : dx) * f * 3 + 120, 12);
                return phase < 2 ? shade(Grey, 2) : -1;
            });
            for (int k = -1; k <= 1; ++k) {
                // Three chevrons 13 pixels apart, shifted 0, 3, 6 and 9 pixels along the direction
                // in frames 0 to 3.
                double o = k * 13 + std::fmod(f * 3.0, 13.0);
                chevron(c, 20 + dx * o, 18 + dy * o, dx, dy, 5, shade(Yellow, 11));
            }
            // The side rails are drawn last, so they cover the ends of the stripes and chevrons.
            if (vertical) {
                c.fill_rect(0, 0, 3, kTileH, shade(Slate, 8));
                c.fill_rect(37, 0, 3, kTileH, shade(Slate, 8));
            } else {
                c.fill_rect(0, 0, kTileW, 3, shade(Slate, 8));
                c.fill_rect(0, 33, kTileW, 3, shade(Slate, 8));
            }
            frames.push_back(art.add_frame(
                std::string("conveyor ") + kDirectionWords[d] + " " + std::to_string(f),
                std::move(c), 20, 35));
        }
        art.add_sequence(std::string("extra conveyor ") + kDirectionWords[d], frames);
    }
    return art;
}

// Direction arrows on a round pad, followed by the eight-frame warp and trampoline sequences.
AniArt draw_extras(int scale) {
    AniArt art;
    for (int d = 0; d < 4; ++d) {
        double dx, dy;
        direction_vector(d, dx, dy);
        std::vector<int> frames;
        for (int f = 0; f < 4; ++f) {
            Canvas c(kTileW, kTileH, scale);
            c.fill_circle(20, 18, 15, shade(Slate, 4));
            // On odd frames the chevron moves 1 pixel in its direction and its level rises from 11
            // to 13.
            chevron(c, 20 + dx * (f % 2), 18 + dy * (f % 2), dx, dy, 12,
                    shade(Cyan, 11 + f % 2 * 2));
            c.outline(shade(Grey, 1));
            frames.push_back(
                art.add_frame(std::string("arrow ") + kDirectionWords[d] + " " + std::to_string(f),
                              std::move(c), 20, 35));
        }
        art.add_sequence(std::string("extra arrow ") + kDirectionWords[d], frames);
    }
    std::vector<int> warp;
    for (int f = 0; f < 8; ++f) {
        Canvas c(kTileW, kTileH, scale);
        // A three-armed spiral: the angle grows with radius and turns back by pi / 4 per frame, so
        // eight frames close the loop. The level runs from 4 to 12 at the centre and 4 to 8 at the
        // rim. Within a quarter of the radius the colour is cyan; elsewhere it is purple.
        c.paint(0, 0, kTileW, kTileH, [&](double x, double y) -> int {
            double dx = (x - 20) / 17, dy = (y - 18) / 15, r = std::sqrt(dx * dx + dy * dy);
            if (r > 1) return -1;
            double a = std::atan2(dy, dx) + r * 5 - f * kPi / 4;
            int s = 4 + static_cast<int>((std::sin(a * 3) * 0.5 + 0.5) * 8 * (1 - r * 0.5));
            return shade(r < 0.25 ? Cyan : Purple, s);
        });
        warp.push_back(art.add_frame("warp " + std::to_string(f), std::move(c), 20, 35));
    }
    art.add_sequence("extra warp 1", warp);
    std::vector<int> tramp;
    for (int f = 0; f < 8; ++f) {
        Canvas c(kTileW, kTileH, scale);
        // sag is sin(f * pi / 8) * 5, rising from 0 at frame 0 to 5 at frame 4. The mat moves down
        // by 0.4 of it and shrinks vertically by 0.3 of it. Its level is 6 plus the whole part of
        // sag.
        double sag = std::sin(f * kPi / 8) * 5;
        c.fill_ellipse(20, 20, 18, 13, shade(Grey, 8));
        c.fill_ellipse(20, 20 + sag * 0.4, 14, 9.5 - sag * 0.3,
                       shade(Blue, 6 + static_cast<int>(sag)));
        // Twelve springs at 30-degree steps join the mat's edge to the rim.
        for (int k = 0; k < 12; ++k) {
            double a = k * kPi / 6;
            c.line(20 + std::cos(a) * 14, 20 + std::sin(a) * 9.5, 20 + std::cos(a) * 17,
                   20 + std::sin(a) * 12, 1, shade(Grey, 13));
        }
        c.outline(shade(Grey, 1));
        tramp.push_back(art.add_frame("trampoline " + std::to_string(f), std::move(c), 20, 35));
    }
    art.add_sequence("extra trampoline", tramp);
    return art;
}

// Two kinds of board monster: an armoured beetle (rover) and a floating ghost.
AniArt draw_aliens(int scale) {
    AniArt art;
    for (int kind = 0; kind < 2; ++kind) {
        for (int d = 0; d < 4; ++d) {
            double dx, dy;
            direction_vector(d, dx, dy);
            std::vector<int> frames;
            for (int f = 0; f < 4; ++f) {
                Canvas c(40, 40, scale);
                // kind 0 draws the rover and kind 1 the ghost, matching the "rover " and "ghost "
                // names below.
                if (kind == 0) {
                    // Legs on opposite sides swing in opposite directions and swap every frame.
                    // The middle pair (leg 0) takes the negative branch, because leg % 2 is 0 for
                    // it.
                    double step = (f % 2) ? 2 : -2;
                    for (int leg = -1; leg <= 1; ++leg) {
                        c.line(20 - 14, 24 + leg * 6, 20 - 6,
                               24 + leg * 5 + step * (leg % 2 ? 1 : -1), 2, shade(Grey, 2));
                        c.line(20 + 14, 24 + leg * 6, 20 + 6,
                               24 + leg * 5 - step * (leg % 2 ? 1 : -1), 2, shade(Grey, 2));
                    }
                    c.shaded_ellipse(20, 24, 11, 10, Orange, 3, 11);
                    c.line(20, 14, 20, 34, 1, shade(Brown, 3));
                    // The head sits 10 pixels ahead of the body in the facing direction. The eyes
                    // sit 12 ahead, 2.5 pixels either side across the facing.
                    c.fill_circle(20 + dx * 10, 24 + dy * 9, 5, shade(Brown, 4));
                    c.fill_circle(20 + dx * 12 - dy * 2.5, 24 + dy * 11 + dx * 2.5, 1.5,
                                  shade(Yellow, 15));
                    c.fill_circle(20 + dx * 12 + dy * 2.5, 24 + dy * 11 - dx * 2.5, 1.5,
                                  shade(Yellow, 15));
                } else {
                    double bob = std::sin(f * kPi / 2) * 2;
                    c.fill_ellipse(20, 17 + bob, 12, 12, shade(Grey, 14));
                    c.fill_rect(8, 17 + bob, 24, 12, shade(Grey, 14));
                    for (int k = 0; k < 4; ++k) {
                        c.fill_polygon({{8 + k * 6.0, 29 + bob},
                                        {14 + k * 6.0, 29 + bob},
                                        {11 + k * 6.0 + (f % 2 ? 2 : -2), 35 + bob}},
                                       shade(Grey, 14));
                    }
                    // A ghost facing north (d 0) shows no eyes. Otherwise the eyes shift 4 pixels
                    // per unit of dx and 2 per unit of dy, and only the south-facing ghost gets a
                    // mouth.
                    if (d != 0) {
                        double ex = dx * 4;
                        c.fill_ellipse(15 + ex, 16 + bob + dy * 2, 2.5, 3.5, shade(Navy, 2));
                        c.fill_ellipse(25 + ex, 16 + bob + dy * 2, 2.5, 3.5, shade(Navy, 2));
                        if (d == 2) c.fill_ellipse(20, 24 + bob, 3, 2, shade(Navy, 3));
                    }
                }
                c.outline(shade(Grey, 1));
                // The hot spot (20, 37) is 3 pixels above the bottom of the 40 by 40 canvas, just
                // under the figure.
                frames.push_back(art.add_frame((kind ? "ghost " : "rover ") +
                                                   std::string(kDirectionWords[d]) + " " +
                                                   std::to_string(f),
                                               std::move(c), 20, 37));
            }
            art.add_sequence((kind ? "ghost " : "rover ") + std::string(kDirectionWords[d]),
                             frames);
        }
    }
    return art;
}

}  // namespace

// Maps each animation file name to the function that draws it at a given scale. The table's order
// is the order in which item recipes enter the full list.
std::vector<AniRecipe> item_animation_recipes() {
    return {{"BOMBS", draw_bombs},       {"DUDS", draw_duds},     {"TRIGANIM", draw_trigger_bombs},
            {"MFLAME", draw_flames},     {"POWERS", draw_powers}, {"SHADOW", draw_shadow},
            {"KFONT", draw_clock_font},  {"HURRY", draw_hurry},   {"MISC", draw_misc},
            {"ROULETTE", draw_roulette}, {"CURSOR", draw_cursor}, {"CONVEYOR", draw_conveyors},
            {"EXTRAS", draw_extras},     {"ALIENS1", draw_aliens}};
}

std::vector<PictureRecipe> icon_picture_recipes() {
    // Only kinds 0 to 12 get a picture; kind 13 appears only as an animation. Each picture gets
    // shade(Grey, 1) as an extra Canvas argument and no glint. The lambda captures k by value, so
    // each recipe draws its own kind.
    const char* names[13] = {"POWBOMB",  "POWFLAME", "POWDISEA", "POWKICK", "POWSKATE",
                             "POWPUNCH", "POWGRAB",  "POWSPOOG", "POWGOLD", "POWTRIG",
                             "POWJELLY", "POWEBOLA", "POWRAND"};
    std::vector<PictureRecipe> out;
    for (int k = 0; k < 13; ++k) {
        out.push_back({names[k], [k](int scale) {
                           Canvas c(kTileW, kTileH, scale, shade(Grey, 1));
                           draw_powerup_symbol(c, k, 0, 0, 0);
                           return c;
                       }});
    }
    return out;
}

}  // namespace zephon::tools
