// The player figure in all its poses, the cornered animations and the death animations.
// Everything that should take the player's colour is drawn in the green ramp; face, gloves,
// boots and the red crest stay as they are in every colour.
#include <cmath>
#include <string>

#include "tools/makedata/art_sets.h"

namespace zephon::tools {
namespace {

constexpr double kPi = 3.14159265358979;
// Player frames are 40 by 52, with the hot spot (20, 48) at the feet. draw_figure squashes towards
// y 48, so the feet stay on the hot spot.
constexpr int kFrameW = 40, kFrameH = 52, kHotX = 20, kHotY = 48;
// The values must follow kFacingWords (north, south, west, east), because sequence names are built
// by indexing it with them.
enum Facing { North = 0, South = 1, West = 2, East = 3 };

struct Pose {
    int facing = South;
    double step = 0;       // -1..1: which foot is forward
    double bob = 0;        // body lowered by this many pixels
    double arm_reach = 0;  // 0..1: the leading arm punches forward
    double kick = 0;       // 0..1: the leading foot kicks forward
    double arms_up = 0;    // 0..1: both hands raised above the head
    double squash = 1;     // vertical scale about the feet
    double eye_shift = 0;  // eyes look sideways
    double jitter = 0;     // whole figure shifted sideways
    bool eyes_shut = false;
};

// Sideways unit of the facing as drawn: west figures face the left edge.
double forward_x(int facing) { return facing == West ? -1 : 0; }

void draw_figure(Canvas& c, const Pose& p) {
    const int f = p.facing == East ? West : p.facing;  // east is drawn as west and mirrored
    const double sx = p.jitter;
    // Y keeps a point's distance above y 48 scaled by squash and adds half the bob. For example,
    // squash 0.5 moves y 18 to 33. Parts are drawn back to front, so later ones cover earlier
    // ones.
    auto Y = [&](double y) { return kHotY - (kHotY - y) * p.squash + p.bob * 0.5; };
    const std::uint8_t boot = shade(Brown, 4), glove = shade(Grey, 15), dark = shade(Grey, 1);

    // Boots.
    for (int side = -1; side <= 1; side += 2) {
        // Facing north or south, the feet sit 5 pixels either side of centre, and step moves one
        // down and the other up by 1.5. Facing west they sit 2 either side, and step slides them
        // up to 4 pixels along x.
        double fx = 20 + sx + side * 5, fy = 45 + side * p.step * 1.5;
        if (f == West) fx = 20 + sx + side * 2 - p.step * side * 4;
        // Only the side-1 foot kicks. At full kick, west moves it 9 pixels left, south 3 down and
        // north 6 up.
        if (side == 1 && p.kick > 0) {
            if (f == West)
                fx -= 9 * p.kick;
            else
                fy += (f == South ? 3 : -6) * p.kick;
        }
        c.line(20 + sx + side * 3, Y(38), fx, Y(fy) - 1, 3, shade(Green, 4));
        c.fill_ellipse(fx + forward_x(f) * 1.5, Y(fy), 4.5, 3 * p.squash, boot);
    }
    // Body.
    c.shaded_ellipse(20 + sx, Y(33 + p.bob), 9, 8.5 * p.squash, Green, 3, 11);
    // A belt with a 4-pixel buckle at its centre, both squashed with the figure.
    c.fill_rect(12 + sx, Y(37 + p.bob), 16, 2 * p.squash, shade(Grey, 3));
    c.fill_rect(18 + sx, Y(37 + p.bob), 4, 2 * p.squash, shade(Yellow, 12));
    // Hands.
    for (int side = -1; side <= 1; side += 2) {
        double hx = 20 + sx + side * 11, hy = 34 + p.bob;
        if (f == West) hx = 20 + sx + side * 4;
        // At arms_up 1 the hands move 5 pixels inwards and 26 up, ending at x 20 ± 6 and y 8
        // before Y is applied.
        if (p.arms_up > 0) {
            hx = 20 + sx + side * (11 - 5 * p.arms_up);
            hy = 34 - 26 * p.arms_up + p.bob;
        }
        // Only the side -1 hand punches, and this overrides any raised position. West moves it to
        // 20 - 8 - 10 * reach (18 left of centre at full reach), south drops it to 34 + 9 * reach,
        // and north raises it to 30 - 10 * reach.
        if (side == -1 && p.arm_reach > 0) {
            if (f == West)
                hx = 20 + sx - 8 - 10 * p.arm_reach, hy = 31 + p.bob;
            else if (f == South)
                hy = 34 + 9 * p.arm_reach + p.bob, hx = 20 + sx - 5;
            else
                hy = 30 - 10 * p.arm_reach + p.bob, hx = 20 + sx - 6;
        }
        c.fill_circle(hx, Y(hy), 3.3, glove);
    }
    // Head with helmet, visor and crest.
    const double hx = 20 + sx, hy = Y(18 + p.bob);
    c.shaded_ellipse(hx, hy, 10.5, 10.5 * p.squash, Green, 4, 12);
    c.fill_circle(hx, hy - 10 * p.squash, 2.6, shade(Red, 11));
    // Only south and west show a face. North draws a dark band low on the helmet instead. Facing
    // south, eye_shift counts double.
    if (f == South) {
        c.fill_ellipse(hx, hy + 2 * p.squash, 7.5, 5.5 * p.squash, shade(Skin, 12));
        for (int side = -1; side <= 1; side += 2) {
            double ex = hx + side * 3 + p.eye_shift * 2;
            if (p.eyes_shut)
                c.fill_rect(ex - 1.5, hy + 1.5 * p.squash, 3, 1, dark);
            else
                c.fill_ellipse(ex, hy + 1.5 * p.squash, 1.2, 2 * p.squash, dark);
        }
    } else if (f == West) {
        c.fill_ellipse(hx - 5, hy + 2 * p.squash, 5, 5.5 * p.squash, shade(Skin, 12));
        double ex = hx - 6 + p.eye_shift;
        if (p.eyes_shut)
            c.fill_rect(ex - 1.5, hy + 1.5 * p.squash, 3, 1, dark);
        else
            c.fill_ellipse(ex, hy + 1.5 * p.squash, 1.2, 2 * p.squash, dark);
    } else {
        c.fill_ellipse(hx, hy + 4 * p.squash, 6, 2.5 * p.squash, shade(Green, 3));
    }
}

// The outline is drawn before the mirror, so east frames are west frames flipped, outline
// included.
Canvas figure(int scale, const Pose& p) {
    Canvas c(kFrameW, kFrameH, scale);
    draw_figure(c, p);
    c.outline(shade(Grey, 1));
    if (p.facing == East) c.flip_horizontal();
    return c;
}

// For example, base "walk" with facing 1 gives "walk south".
std::string facing_name(const std::string& base, int f) { return base + " " + kFacingWords[f]; }

using PoseAt = Pose (*)(int facing, int frame);

// One sequence per facing, each `count` frames of the pose function.
void add_facings(AniArt& art, int scale, const std::string& base, int count, PoseAt pose,
                 int only_facing = -1) {
    // only_facing -1 keeps all four facings; any other value keeps just that one. Frame names add
    // the frame number, as in "walk south 3".
    for (int f = 0; f < 4; ++f) {
        if (only_facing >= 0 && f != only_facing) continue;
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            frames.push_back(art.add_frame(facing_name(base, f) + " " + std::to_string(i),
                                           figure(scale, pose(f, i)), kHotX, kHotY));
        }
        art.add_sequence(facing_name(base, f), frames);
    }
}

Pose stand_pose(int f, int i) {
    Pose p;
    p.facing = f;
    p.bob = i == 1 ? 0.6 : 0;
    return p;
}
Pose walk_pose(int f, int i) {
    Pose p;
    p.facing = f;
    // Six frames make one step cycle. step is 0, 0.87, 0.87, 0, -0.87, -0.87, and bob is 0.6 on
    // frames 0 and 3 and about -0.44 on the others.
    p.step = std::sin(i * kPi / 3);
    p.bob = std::fabs(std::sin(i * kPi / 3)) * -1.2 + 0.6;
    return p;
}
Pose kick_pose(int f, int i) {
    Pose p;
    p.facing = f;
    // The kick reaches 0.4, 1, 1, 0.3 over the four frames; punch_pose uses 0.3, 1, 1, 0.4.
    p.kick = i == 0 ? 0.4 : (i == 3 ? 0.3 : 1.0);
    return p;
}
Pose punch_pose(int f, int i) {
    Pose p;
    p.facing = f;
    p.arm_reach = i == 0 ? 0.3 : (i == 3 ? 0.4 : 1.0);
    return p;
}
Pose pickup_pose(int f, int i) {
    Pose p;
    p.facing = f;
    // Over the four frames, bob goes 3, 2, 0, 0 while the arms rise 0, 0.33, 0.66, 0.99.
    p.bob = i < 2 ? 3 - i : 0;
    p.arms_up = i * 0.33;
    return p;
}
Pose carry_walk_pose(int f, int i) {
    Pose p = walk_pose(f, i);
    p.arms_up = 1;
    return p;
}
Pose carry_stand_pose(int f, int) {
    Pose p;
    p.facing = f;
    p.arms_up = 1;
    return p;
}

AniArt draw_stand(int scale) {
    AniArt art;
    add_facings(art, scale, "stand", 1, stand_pose);
    return art;
}

AniArt draw_walk(int scale) {
    AniArt art;
    add_facings(art, scale, "walk", 6, walk_pose);
    std::vector<int> spin;
    const int order[4] = {South, East, North, West};
    // Eight frames turn south, east, north, west twice, with every odd frame squashed to 0.94 and
    // the arms half raised.
    for (int i = 0; i < 8; ++i) {
        Pose p;
        p.facing = order[i % 4];
        p.squash = 1.0 - 0.06 * (i % 2);
        p.arms_up = 0.5;
        spin.push_back(art.add_frame("spin " + std::to_string(i), figure(scale, p), kHotX, kHotY));
    }
    art.add_sequence("spin", spin);
    return art;
}

AniArt draw_kick(int scale) {
    AniArt art;
    add_facings(art, scale, "kick", 4, kick_pose);
    return art;
}

// The numbered pose files each hold one facing, so the lookup "first file that has it"
// finds every facing in a different file.
AniArt draw_punch(int file, int scale) {
    AniArt art;
    // File 1 to 4 picks facing file - 1, so the files hold north, south, west and east in turn.
    add_facings(art, scale, "punch", 4, punch_pose, file - 1);
    return art;
}
AniArt draw_carry(int file, int scale) {
    AniArt art;
    add_facings(art, scale, "walkbomb", 6, carry_walk_pose, file - 1);
    add_facings(art, scale, "standbomb", 1, carry_stand_pose, file - 1);
    return art;
}
AniArt draw_pickup(int file, int scale) {
    AniArt art;
    add_facings(art, scale, "pickup", 4, pickup_pose, file - 1);
    return art;
}

// Thirteen ways of waiting when boxed in.
Canvas cornered_frame(int scale, int k, int i) {
    Pose p;
    p.facing = South;
    // t steps by pi / 3, so the six frames of each way make one full cycle.
    const double t = i * kPi / 3;
    Canvas c(kFrameW, kFrameH, scale);
    switch (k) {
    case 0: p.eye_shift = std::sin(t); break;                       // looks left and right
    case 1: p.jitter = (i % 2) ? 1 : -1; break;                     // shivers
    case 2: p.arms_up = 0.6 + 0.4 * std::fabs(std::sin(t)); break;  // panics
    case 3: break;                                                  // sweats
    case 4:
        p.eyes_shut = true;
        p.arms_up = 0.45;
        break;  // hides the eyes
    case 5:
        p.arm_reach = 0.5 + 0.5 * std::sin(t);
        p.facing = North;
        break;                                           // waves for help
    case 6: p.bob = -3 * std::fabs(std::sin(t)); break;  // hops
    case 7:
        p.eyes_shut = true;
        p.arms_up = 0.3;
        break;                                            // prays
    case 8: p.eyes_shut = (i % 2) == 0; break;            // cries
    case 9: p.arms_up = 0.25 * (1 + std::sin(t)); break;  // shrugs
    case 10:
        // Turns south, west, north, east by i mod 4, so the six frames end on south and then west.
        p.facing = (i % 4 == 1) ? West : (i % 4 == 3 ? East : (i % 4 == 2 ? North : South));
        break;
    case 11: p.squash = 1.0 - 0.05 * i; break;  // sinks
    default: p.eye_shift = 1; break;            // whistles
    }
    draw_figure(c, p);
    // Drops fall 2.5 pixels per frame from y 16. Way 3 has one drop at x 31; way 8 has one under
    // each eye, at x 16 and 24.
    if (k == 3 || k == 8) {
        double dy = i * 2.5;
        c.fill_ellipse(k == 3 ? 31 : 16, 16 + dy, 1.6, 2.4, shade(Cyan, 13));
        if (k == 8) c.fill_ellipse(24, 16 + dy, 1.6, 2.4, shade(Cyan, 13));
    }
    if (k == 12) c.text(28, 2 + (i % 3), i % 2 ? "~" : "'", shade(Yellow, 14), 1);
    c.outline(shade(Grey, 1));
    // Only way 10 can face east, and like figure() it mirrors after outlining.
    if (p.facing == East) c.flip_horizontal();
    return c;
}

AniArt draw_corner(int file, int scale) {
    AniArt art;
    // File n holds ways n and n + 8 while those are at most 12. CORNER0 to CORNER4 hold two ways
    // each (0 and 8 up to 4 and 12), and CORNER5 to CORNER7 one each, which covers all thirteen.
    for (int k = file; k <= 12; k += 8) {
        std::vector<int> frames;
        for (int i = 0; i < 6; ++i) {
            frames.push_back(
                art.add_frame("cornerhead " + std::to_string(k) + " " + std::to_string(i),
                              cornered_frame(scale, k, i), kHotX, kHotY));
        }
        art.add_sequence("cornerhead " + std::to_string(k), frames);
    }
    return art;
}

// Death animations, drawn in a taller frame so that a rising ghost fits.
constexpr int kDeathH = 72, kDeathHotY = 68;

Canvas death_canvas(int scale) { return Canvas(kFrameW, kDeathH, scale); }

// The figure moved down into the taller death frame.
void figure_into(Canvas& c, const Pose& p, int scale) {
    Canvas fig = figure(scale, p);
    // Shifts the figure down by 68 - 48 = 20 rows, so its hot spot lands on the death frame's hot
    // spot.
    c.blit(fig, 0, kDeathHotY - kHotY);
}

// Recolours a canvas's pixels towards black as `heat` rises from 0 to 1.
void char_canvas(Canvas& c, double heat) {
    // Reads each pixel as ramp v / 16 and level v % 16, then lowers the level by heat * 14. Above
    // heat 0.6 the pixel becomes grey at a third of that level plus 1. At heat 1 every coloured
    // pixel turns grey level 1; at heat 0.5 a level-11 pixel becomes level 4 in its own ramp.
    for (int y = 0; y < c.real_height(); ++y) {
        for (int x = 0; x < c.real_width(); ++x) {
            std::uint8_t v = c.at(x, y);
            if (v == kTransparent) continue;
            int s = v % 16 - static_cast<int>(heat * 14);
            c.set(x, y,
                  heat > 0.6 ? shade(Grey, std::max(1, s / 3 + 1)) : shade(v / 16, std::max(1, s)));
        }
    }
}

AniArt draw_xplode(int file, int scale) {
    AniArt art;
    std::vector<int> frames;
    switch (file) {
    case 1: {  // burnt to a cinder, then a heap of ash
        // Frames 0 to 7 raise the arms by frame 4 and squash by 0.12 per frame after frame 4 (0.64
        // at frame 7). They char with heat i / 7, fully by frame 7. Frames 8 to 11 show a
        // shrinking ash heap under a puff that rises 6 pixels per frame.
        for (int i = 0; i < 12; ++i) {
            Canvas c = death_canvas(scale);
            if (i < 8) {
                Pose p;
                p.arms_up = i < 4 ? i * 0.25 : 1;
                p.squash = 1.0 - std::max(0, i - 4) * 0.12;
                figure_into(c, p, scale);
                char_canvas(c, i / 7.0);
                // The three flames are drawn after charring, so they keep their orange.
                for (int k = 0; k < 3; ++k) {
                    double fx = 10 + k * 10, fy = kDeathHotY - 2;
                    double h = 12 + 10 * std::sin((i + k) * 0.9);
                    c.fill_polygon({{fx - 5, fy}, {fx + 5, fy}, {fx, fy - h}}, shade(Orange, 11));
                }
            } else {
                double heap = 1.0 - (i - 8) * 0.2;
                c.fill_ellipse(20, kDeathHotY - 2, 12 * heap, 5 * heap, shade(Grey, 4));
                c.fill_circle(20, kDeathHotY - 20 - (i - 8) * 6, 3 + (i - 8), shade(Grey, 8));
            }
            frames.push_back(
                art.add_frame("die burn " + std::to_string(i), std::move(c), kHotX, kDeathHotY));
        }
        art.add_sequence("die burn green", frames);
        break;
    }
    case 2: {  // spins and shrinks into the floor
        const int order[4] = {South, East, North, West};
        for (int i = 0; i < 10; ++i) {
            Canvas c = death_canvas(scale);
            Pose p;
            p.facing = order[i % 4];
            // squash falls by 0.1 per frame and reaches its floor of 0.1 at frame 9.
            p.squash = std::max(0.1, 1.0 - i * 0.1);
            p.arms_up = 1;
            figure_into(c, p, scale);
            frames.push_back(
                art.add_frame("die spin " + std::to_string(i), std::move(c), kHotX, kDeathHotY));
        }
        art.add_sequence("die spin green", frames);
        frames.clear();
        for (int i = 0; i < 8; ++i) {  // flattened by a falling weight
            Canvas c = death_canvas(scale);
            Pose p;
            p.squash = i < 3 ? 1.0 : 0.25;
            p.eyes_shut = i >= 3;
            figure_into(c, p, scale);
            // Over frames 0 to 2 the weight falls 14 pixels per frame from y 6. For frames 3 to 7
            // it rests at y 46 on the flattened figure, which has squash 0.25 and eyes shut.
            double wy = i < 3 ? 6 + i * 14 : kDeathHotY - 22;
            c.bevel_rect(6, wy, 28, 14, Slate, 7, 2);
            c.text_centred(20, wy + 1, "1T", shade(Grey, 15), shade(Grey, 1), 1);
            frames.push_back(
                art.add_frame("die flat " + std::to_string(i), std::move(c), kHotX, kDeathHotY));
        }
        art.add_sequence("die flat green", frames);
        break;
    }
    case 3: {  // lies down while the ghost floats away
        for (int i = 0; i < 12; ++i) {
            Canvas c = death_canvas(scale);
            Pose p;
            p.eyes_shut = true;
            // The body flattens to 0.45 by frame 6 and then holds. From frame 3 on, the ghost
            // rises 5 pixels per frame, from y 40 to y 0 at frame 11.
            p.squash = std::max(0.45, 1.0 - i * 0.1);
            figure_into(c, p, scale);
            if (i >= 3) {
                double gy = kDeathHotY - 28 - (i - 3) * 5;
                c.fill_ellipse(20, gy, 7, 8, shade(Grey, 15));
                c.fill_polygon({{13, gy}, {27, gy}, {24, gy + 12}, {20, gy + 9}, {16, gy + 12}},
                               shade(Grey, 15));
                c.fill_circle(17.5, gy - 1, 1.2, shade(Navy, 3));
                c.fill_circle(22.5, gy - 1, 1.2, shade(Navy, 3));
                c.fill_ellipse(20, gy - 10, 6, 1.6, shade(Yellow, 14));
            }
            frames.push_back(
                art.add_frame("die ghost " + std::to_string(i), std::move(c), kHotX, kDeathHotY));
        }
        art.add_sequence("die ghost green", frames);
        break;
    }
    // XPLODE4 reaches this case. Frames 0, 2 and 4 show the figure and frames 1, 3 and 5 the
    // skeleton. In frames 6 to 9 only the skull and its eyes drop, 5 more pixels each frame, while
    // the other bones stay put.
    default: {  // zapped: flashes between figure and skeleton, then falls apart
        for (int i = 0; i < 10; ++i) {
            Canvas c = death_canvas(scale);
            // base is 20, the same offset figure_into uses, so the skeleton lines up with the
            // figure.
            const double base = kDeathHotY - kHotY;
            if (i < 6 && i % 2 == 0) {
                Pose p;
                p.arms_up = 0.8;
                figure_into(c, p, scale);
            } else {
                double drop = i < 6 ? 0 : (i - 5) * 5;
                std::uint8_t bone = shade(Grey, 15);
                c.fill_circle(20, base + 16 + drop, 8, bone);
                c.fill_circle(17, base + 16 + drop, 2, shade(Grey, 1));
                c.fill_circle(23, base + 16 + drop, 2, shade(Grey, 1));
                c.line(20, base + 24, 20, base + 40, 2, bone);
                for (int r = 0; r < 3; ++r)
                    c.line(14, base + 28 + r * 3, 26, base + 28 + r * 3, 1.5, bone);
                c.line(20, base + 40, 15, base + 47, 2, bone);
                c.line(20, base + 40, 25, base + 47, 2, bone);
                c.line(12, base + 22, 28, base + 22, 2, bone);
                c.outline(shade(Grey, 1));
            }
            frames.push_back(
                art.add_frame("die zap " + std::to_string(i), std::move(c), kHotX, kDeathHotY));
        }
        art.add_sequence("die zap green", frames);
        break;
    }
    }
    return art;
}

}  // namespace

std::vector<AniRecipe> player_animation_recipes() {
    // Twenty-seven recipes: three files that hold every facing, CORNER0 to CORNER7, then BWALK,
    // PUNBOMB and PUP 1 to 4 interleaved, then XPLODE1 to XPLODE4. Each lambda captures its own n
    // by value.
    std::vector<AniRecipe> out = {{"STAND", draw_stand}, {"WALK", draw_walk}, {"KICK", draw_kick}};
    for (int n = 0; n < 8; ++n) {
        out.push_back(
            {"CORNER" + std::to_string(n), [n](int scale) { return draw_corner(n, scale); }});
    }
    for (int n = 1; n <= 4; ++n) {
        out.push_back(
            {"BWALK" + std::to_string(n), [n](int scale) { return draw_carry(n, scale); }});
        out.push_back(
            {"PUNBOMB" + std::to_string(n), [n](int scale) { return draw_punch(n, scale); }});
        out.push_back(
            {"PUP" + std::to_string(n), [n](int scale) { return draw_pickup(n, scale); }});
    }
    for (int n = 1; n <= 4; ++n) {
        out.push_back(
            {"XPLODE" + std::to_string(n), [n](int scale) { return draw_xplode(n, scale); }});
    }
    return out;
}

}  // namespace zephon::tools
