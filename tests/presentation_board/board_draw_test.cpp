// Drawing a frame on small fixtures: every frame of the bank is a solid rectangle whose
// colour encodes its slot and frame, and the target's pixels are read back.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "presentation/asset_store.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"
#include "presentation/texture.h"
#include "tests/presentation_support/software_target.h"
#include "tests/presentation_support/texture_probe.h"

namespace zephon::game {
namespace {

using test::SoftwareTarget;

// Frame colours: red and blue only (the field is green, the cleared target black), red the
// low byte of the slot, blue 16 + 80 x (slot / 256) + frame. HD textures add 1 to green.
struct Code {
    // Slot and frame read back from a pixel by decode.
    int slot;
    int frame;
};
// Pixels are 0xRRGGBBAA. Example: slot 300, frame 2 gives red 300 & 255 = 44 and blue 16 + 80 x 1
// + 2 = 98. Blue fits a byte for slots below 768 with frames below 80.
Uint32 colour_of(int slot, int frame, bool hd = false) {
    const Uint32 r = static_cast<Uint32>(slot & 255);
    const Uint32 b = static_cast<Uint32>(16 + 80 * (slot >> 8) + frame);
    return (r << 24) | (Uint32{hd ? 1u : 0u} << 16) | (b << 8) | 0xFF;
}
// Pixels with green above 1 (the field's green is 160) or blue below 16 (the black clear and the
// field) are not frame colours. Example: blue 98 decodes to slot 44 + 256 x (82 / 80) = 300 and
// frame 82 % 80 = 2.
std::optional<Code> decode(Uint32 pixel) {
    const int r = static_cast<int>(pixel >> 24);
    const int g = static_cast<int>((pixel >> 16) & 255);
    const int b = static_cast<int>((pixel >> 8) & 255);
    if (g > 1 || b < 16) return std::nullopt;
    return Code{r + 256 * ((b - 16) / 80), (b - 16) % 80};
}
// The field texture's colour (0, 160, 0) as it reads back from the target.
constexpr Uint32 kField = 0x00A000FF;

struct FrameShape {
    int width = 4, height = 4;
    int hotspot_x = 0, hotspot_y = 0;
    int dx = 0, dy = 0;
};

class BoardDraw : public ::testing::Test {
protected:
    SoftwareTarget target;
    AssetStore store;
    SpriteBank bank;
    ValueTable values;
    // target, store, bank and values are declared before view, so they already exist when view is
    // built from pointers to them.
    BoardView view{target.renderer(), &store, &bank, &values};
    sim::World world;
    std::vector<OwnedTexture> textures;

    // The field is solid green. Tiles, specials and items start empty, so each test draws only
    // what it sets. Clock 3000 is 150 s at 20 ticks a second, as the clock test reads it.
    // reset(false) gives the clock, where reset(true) gives the infinity sign.
    BoardDraw() {
        store.field_texture.reset(make_texture(
            target.renderer(), test::solid_image(64, 48, 0, 160, 0, 255), false, nullptr));
        view.reset(false);
        world.tiles.fill(sim::kTileEmpty);
        world.specials.fill(sim::kNoSpecial);
        world.items.fill(sim::kNoItem);
        world.clock = 3000;
    }

    SDL_Texture* texture(const RgbaImage& image, bool hd = false) {
        // The textures are kept in the fixture so they live as long as the bank frames that point
        // to them.
        textures.emplace_back(make_texture(target.renderer(), image, hd, nullptr));
        return textures.back().get();
    }
    RgbaImage coded(int slot, int frame, int w, int h, bool hd) {
        const Uint32 c = colour_of(slot, frame, hd);
        return test::solid_image(w, h, static_cast<std::uint8_t>(c >> 24),
                                 static_cast<std::uint8_t>(c >> 16),
                                 static_cast<std::uint8_t>(c >> 8), 255);
    }
    // Fills a slot with `frames` coded frames of one shape; HD twins at twice the size.
    void fill(int slot, int frames, FrameShape shape = {}, bool with_hd = false) {
        FrameList list;
        for (int k = 0; k < frames; ++k) {
            SpriteFrame f;
            f.texture = texture(coded(slot, k, shape.width, shape.height, false));
            if (with_hd)
                f.hd_texture = texture(coded(slot, k, 2 * shape.width, 2 * shape.height, true));
            f.width = shape.width;
            f.height = shape.height;
            f.hotspot_x = shape.hotspot_x;
            f.hotspot_y = shape.hotspot_y;
            f.dx = shape.dx;
            f.dy = shape.dy;
            list.push_back(f);
        }
        bank.slots[slot] = list;
    }
    void player(int p, int col, int row) {
        world.players[p].present = 1;
        world.players[p].alive = 1;
        world.players[p].x = sim::centre_x(col);
        world.players[p].y = sim::centre_y(row);
    }
    std::optional<Code> at(int x, int y) { return decode(target.pixel(x, y)); }
    void draw() { view.draw_frame(world, 1.0f); }
    // The slot and frame shown at a point, or -1 for none.
    int slot_at(int x, int y) {
        const auto code = at(x, y);
        return code ? code->slot : -1;
    }
    int frame_at_point(int x, int y) {
        const auto code = at(x, y);
        return code ? code->frame : -1;
    }
};

// Tile anchors used below are x = 40 x col + 40 and y = 36 x row + 103. For example, tile (4, 2)
// anchors at (200, 175). Frames with hotspot 0 are drawn right and down from the anchor.
int cell(int col, int row) { return sim::cell_index(col, row); }

// With brick_burn_ticks at 10, the frame shown is 10 minus the timer, clamped to the animation.
// Timer 3 gives frame 7 of 10, or the last frame (3) of a four-frame animation; timer 10 gives
// frame 0; timer 12 gives frame 9. The neighbouring unburnt brick at (5, 2) keeps its stage
// sprite.
TEST_F(BoardDraw, BurningBricksShowTheFrameOfTheBurn) {
    struct Case {
        int frames;
        int burn_timer;
        int expected;
    };
    // brick_burn_ticks is 10: 3 ticks left means frame 7, or the last of a shorter animation.
    const Case cases[] = {{10, 3, 7}, {4, 3, 3}, {10, 10, 0}, {10, 12, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, timer " << c.burn_timer);
        fill(SpriteBank::kStageBrick, 1);
        fill(SpriteBank::kBurningBrick, c.frames);
        world.tiles[cell(4, 2)] = sim::kTileBrick;
        world.tiles[cell(5, 2)] = sim::kTileBrick;
        world.burn_timer[cell(4, 2)] = static_cast<std::uint8_t>(c.burn_timer);
        draw();
        EXPECT_EQ(slot_at(200, 175), SpriteBank::kBurningBrick);
        EXPECT_EQ(frame_at_point(200, 175), c.expected);
        EXPECT_EQ(slot_at(240, 175), SpriteBank::kStageBrick);
    }
}

// At (2, 1) the warp sprite shows at the anchor even though a brick covers the tile, while at (3,
// 1) the brick hides the arrow. The arrow on the empty tile (5, 1) is drawn.
TEST_F(BoardDraw, WarpsShowUnderBricksAndOtherExtrasDoNot) {
    fill(SpriteBank::kWarp, 1, {4, 4, 0, 0});
    fill(SpriteBank::kArrow + 1, 1, {4, 4, 0, 0});
    fill(SpriteBank::kStageBrick, 1, {40, 36, 20, 35});
    for (int col : {2, 3, 4}) world.tiles[cell(col, 1)] = sim::kTileBrick;
    world.specials[cell(2, 1)] = sim::kSpecialWarp;
    world.specials[cell(3, 1)] = sim::kSpecialArrow;
    world.directions[cell(3, 1)] = 1;
    world.specials[cell(5, 1)] = sim::kSpecialArrow;  // on an empty tile
    world.directions[cell(5, 1)] = 1;
    draw();
    EXPECT_EQ(slot_at(120, 139), SpriteBank::kWarp);
    EXPECT_EQ(slot_at(160, 139), SpriteBank::kStageBrick);
    EXPECT_EQ(slot_at(240, 139), SpriteBank::kArrow + 1);
}

TEST_F(BoardDraw, ATipWestFlameSitsEighteenPixelsUpPlusItsOffsets) {
    const int slot = SpriteBank::kFlame + 9 * 3 + 7;  // colour 3, tip west
    fill(slot, 10, {2, 2, 0, 0, 3, -2});
    // With 10 frames and 4 ticks left, frame 10 - 4 = 6 is shown.
    world.flame_timer[cell(6, 5)] = 4;  // frame 10 - 4 = 6
    world.flame_colour[cell(6, 5)] = 3;
    world.flame_shape[cell(6, 5)] = 3;
    draw();
    // Anchor (280, 283), moved by the frame's dx 3 and dy -2, then 18 up: (283, 263). The two
    // empty checks pin the 2 x 2 frame to exactly that spot.
    const int x = 40 * 6 + 40 + 3, y = 36 * 5 + 103 - 2 - 18;
    EXPECT_EQ(slot_at(x, y), slot);
    EXPECT_EQ(frame_at_point(x, y), 6);
    EXPECT_EQ(slot_at(x, y + 2), -1);
    EXPECT_EQ(slot_at(x - 1, y), -1);
}

// The bomb's board x of 610 lies past the right edge, yet its 2 x 2 frame starts at screen x 30
// with x 29 empty. With 5 of 10 flight ticks left it is raised by the full arc of 30.
TEST_F(BoardDraw, AFlyingBombWrapsAroundTheBoardAndIsLifted) {
    fill(SpriteBank::kBomb + 4, 1, {2, 2, 0, 0});
    sim::Bomb bomb;
    bomb.active = 1;
    bomb.colour = 4;
    bomb.x = 61000;  // board pixel 610, off the right edge
    bomb.y = 10000;
    bomb.flying = 1;
    bomb.flight_total = 10;
    bomb.flight_left = 5;  // half way: the whole arc
    bomb.arc = 30;
    world.bombs.push_back(bomb);
    draw();
    EXPECT_EQ(slot_at(30, 100 + 85 - 30), SpriteBank::kBomb + 4);
    EXPECT_EQ(slot_at(29, 100 + 85 - 30), -1);
}

// The bomb anchors at (160, 211). With remote and jelly both set, the trigger slot wins over the
// jelly one. When the trigger slot is empty, the plain bomb is shown rather than the jelly art. A
// dud delay with dud artwork overrides both.
TEST_F(BoardDraw, ARemoteJellyBombUsesTheRemoteSlotElseThePlainOne) {
    sim::Bomb bomb;
    bomb.active = 1;
    bomb.colour = 1;
    bomb.x = sim::centre_x(3);
    bomb.y = sim::centre_y(3);
    bomb.remote = 1;
    bomb.jelly = 1;
    world.bombs.push_back(bomb);
    fill(SpriteBank::kBomb + 1, 1);
    fill(SpriteBank::kJellyBomb + 1, 1);
    fill(SpriteBank::kTriggerBomb + 1, 1);
    draw();
    EXPECT_EQ(slot_at(160, 211), SpriteBank::kTriggerBomb + 1);
    bank.slots[SpriteBank::kTriggerBomb + 1].clear();
    draw();
    EXPECT_EQ(slot_at(160, 211), SpriteBank::kBomb + 1);
    // A dud comes first when it has artwork.
    world.bombs[0].dud_delay = 5;
    fill(SpriteBank::kDudBomb + 1, 1);
    draw();
    EXPECT_EQ(slot_at(160, 211), SpriteBank::kDudBomb + 1);
}

// Timer 0 gives no lift and a shadow. Timer 15 of 30 gives 525, and timer 29 gives 35. The shadow
// is drawn only when the timer is 0; it is checked 3 pixels right, beyond the 2-pixel stand frame.
TEST_F(BoardDraw, ATrampolineLiftsThePlayerWithoutAShadow) {
    world.tuning.trampoline_ticks = 30;
    player(0, 7, 10);
    const int ax = 40 * 7 + 40, ay = 36 * 10 + 103;
    fill(SpriteBank::kShadow, 1, {4, 4, 0, 0});
    struct Case {
        int timer;
        int lift;
    };
    for (const Case c : {Case{0, 0}, Case{15, 525}, Case{29, 35}}) {
        SCOPED_TRACE(c.timer);
        world.players[0].trampoline = c.timer;
        // The standing frame's hotspot undoes the expected lift, so that the lifted frame
        // shows 40 pixels above the anchor; any other lift puts it elsewhere.
        fill(SpriteBank::kStand + 1, 1, {2, 2, 0, 40 - c.lift});
        draw();
        EXPECT_EQ(slot_at(ax, ay - 40), SpriteBank::kStand + 1);
        EXPECT_EQ(slot_at(ax + 3, ay), c.timer == 0 ? SpriteBank::kShadow : -1);
    }
}

// Pose order is kick, then pick-up, then standing with a bomb, then standing. Each case clears all
// three optional slots and fills only its own, so the first pose that has artwork is the one
// drawn.
TEST_F(BoardDraw, AMissingPoseFallsThroughToTheNextThatApplies) {
    player(0, 3, 3);
    world.players[0].facing = 3;
    world.players[0].holding = 1;
    world.players[0].held_colour = 0;
    view.kick_left[0] = 2;
    view.pickup_left[0] = 2;
    view.hold_ticks[0] = 1;
    fill(SpriteBank::kStand + 3, 1);
    const int ax = 160, ay = 211;
    struct Case {
        const char* name;
        std::vector<int> filled;
        int shown;
    };
    const Case cases[] = {
        {"kick", {SpriteBank::kKick + 3, SpriteBank::kPickup + 3}, SpriteBank::kKick + 3},
        {"no kick: pick-up", {SpriteBank::kPickup + 3}, SpriteBank::kPickup + 3},
        {"no pick-up: stand with bomb", {SpriteBank::kStandBomb + 3}, SpriteBank::kStandBomb + 3},
        {"nothing else: standing", {}, SpriteBank::kStand + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int s : {SpriteBank::kKick + 3, SpriteBank::kPickup + 3, SpriteBank::kStandBomb + 3})
            bank.slots[s].clear();
        for (int s : c.filled) fill(s, 3);
        draw();
        EXPECT_EQ(slot_at(ax, ay), c.shown);
    }
    // A kick counter longer than the drawn pose's sequence never indexes before frame 0.
    view.kick_left[0] = 7;
    fill(SpriteBank::kKick + 3, 3);
    draw();
    // kick_left 7 on a three-frame kick: (3 - 7) % 3 is -1 in C++, so the frame is (-1 + 3) % 3 =
    // 2.
    EXPECT_EQ(frame_at_point(ax, ay), ((3 - 7) % 3 + 3) % 3);
}

// Facing right from anchor (160, 211), the held bomb sits 10 forward and 40 up at (170, 171). At
// lift stage 2 while picking up, value list 504 = {7, 33} moves it to 17 forward and 33 up, at
// (177, 178).
TEST_F(BoardDraw, TheHeldBombSitsAboveThePlayer) {
    player(0, 3, 3);
    world.players[0].facing = 3;  // right
    world.players[0].holding = 1;
    world.players[0].held_colour = 6;
    fill(SpriteBank::kBomb + 6, 1, {1, 1, 0, 0});
    draw();  // after the pick-up: 10 forward, 40 up
    EXPECT_EQ(slot_at(160 + 10, 211 - 40), SpriteBank::kBomb + 6);
    view.hold_ticks[0] = 3;  // lift stage 2
    view.pickup_left[0] = 2;
    values.lists[504] = {7, 33};  // stage 2 while picking up
    draw();
    EXPECT_EQ(slot_at(160 + 17, 211 - 33), SpriteBank::kBomb + 6);
}

// 150 s shows as "2:30": frames 2, 10 (the colon), 3 and 0 at x 525 to 555, 10 apart, with nothing
// at 565. Clock 599 rounds up to 30 s and draws in red, keeping red and scaling blue by 40/255. At
// 620 (31 s) the digits are white again.
TEST_F(BoardDraw, TheClockShowsThePlayTimeAndTurnsRed) {
    fill(SpriteBank::kClockDigits, 11, {6, 8, 0, 0});
    draw();  // 3000 ticks: 150 s
    const int y = 36 + 2;
    const int xs[4] = {525, 535, 545, 555};  // "2", ":", "3", "0"
    const int frames[4] = {2, 10, 3, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target.pixel(xs[i] + 1, y), colour_of(SpriteBank::kClockDigits, frames[i])) << i;
    }
    EXPECT_EQ(slot_at(565, y), -1);

    world.clock = 599;  // rounds up to 30 s: "0:30" in red
    draw();
    const Uint32 zero = target.pixel(526, y);
    const Uint32 plain = colour_of(SpriteBank::kClockDigits, 0);
    EXPECT_EQ(zero >> 24, plain >> 24);
    EXPECT_NEAR(static_cast<int>((zero >> 8) & 255),
                static_cast<int>((plain >> 8) & 255) * 40 / 255, 1);
    world.clock = 620;  // 31 s: white again
    draw();
    EXPECT_EQ(target.pixel(526, y), plain);
}

// With only ten digit frames (no colon) no clock is drawn at all. After reset(true) the infinity
// sign's left edge is expected at x 525.
TEST_F(BoardDraw, TheInfinitySignOrNoClock) {
    fill(SpriteBank::kClockDigits, 10, {6, 8, 0, 0});
    fill(SpriteBank::kInfinity, 1, {12, 8, 5, 0});
    draw();  // ten digit frames: no clock
    for (int x = 520; x < 580; ++x) ASSERT_EQ(slot_at(x, 38), -1) << x;
    view.reset(true);
    draw();  // the sign's hotspot moves it right by as much as it moves it left
    EXPECT_EQ(slot_at(525, 38), SpriteBank::kInfinity);
    EXPECT_EQ(slot_at(524, 38), -1);
}

// Kind 1 uses its sprite. Kind 3 has none, so its 40 x 36 icon fills (140, 104) to (179, 139),
// centred on anchor x 160 with its bottom at the anchor row. Kind 13 draws nothing. An item under
// a brick stays hidden, and with no brick art the field shows there.
TEST_F(BoardDraw, ItemsUseTheSpriteElseTheIcon) {
    fill(SpriteBank::kPowerup + 1, 1, {4, 4, 0, 0});
    store.icons[3] = {texture(test::solid_image(40, 36, 200, 0, 100, 255)), 40, 36, nullptr};
    world.items[cell(1, 1)] = 1;
    world.items[cell(3, 1)] = 3;   // no sprite: the icon
    world.items[cell(5, 1)] = 13;  // not a power-up kind: nothing
    world.items[cell(7, 1)] = 1;
    world.tiles[cell(7, 1)] = sim::kTileBrick;  // hidden under a brick
    draw();
    EXPECT_EQ(slot_at(80, 139), SpriteBank::kPowerup + 1);
    EXPECT_EQ(target.pixel(140, 104), 0xC80064FFu);  // icon top-left at (140, 104)
    EXPECT_EQ(target.pixel(179, 139), 0xC80064FFu);
    EXPECT_EQ(target.pixel(139, 104), kField);
    for (int x = 220; x < 260; ++x) ASSERT_EQ(target.pixel(x, 120), kField) << x;
    EXPECT_EQ(target.pixel(320, 139), kField);
}

// Kind 1 without artwork is an opaque box with fill (170, 90, 30) and a dark outline, while kind 2
// uses its ghost sprite. Once that slot is cleared, kind 2 becomes a translucent box: red 210 and
// green 225 are weighted 220 against the field's 35. The renderer's blend mode must be back to
// none afterwards.
TEST_F(BoardDraw, RoversWithoutArtworkAreBoxes) {
    sim::Rover rover;
    rover.alive = 1;
    rover.kind = 1;
    rover.x = sim::centre_x(5);
    rover.y = sim::centre_y(5);
    rover.direction = 2;
    world.rovers.push_back(rover);
    rover.kind = 2;
    rover.x = sim::centre_x(9);
    world.rovers.push_back(rover);
    fill(SpriteBank::kGhost + 2, 1);
    draw();
    const int ax = 240, ay = 283;
    EXPECT_EQ(target.pixel(ax, ay - 16), 0xAA5A1EFFu);       // the box's fill
    EXPECT_EQ(target.pixel(ax - 12, ay - 28), 0x141414FFu);  // its outline
    EXPECT_EQ(slot_at(400, ay), SpriteBank::kGhost + 2);
    // The translucent box of the other kind is blended over the field.
    bank.slots[SpriteBank::kGhost + 2].clear();
    draw();
    const Uint32 blended = target.pixel(400, ay - 16);
    EXPECT_NEAR(static_cast<int>(blended >> 24), (210 * 220 + 0 * 35) / 255, 2);
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 255), (225 * 220 + 160 * 35) / 255, 2);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(target.renderer(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
}

// HD frames are twice the size but must cover exactly the pixels the classic ones do: the
// per-pixel slot maps of the two modes must match. Green 1 at the bomb on (6, 4) shows the HD
// texture was the one drawn.
TEST_F(BoardDraw, HdArtworkKeepsEveryRectangle) {
    fill(SpriteBank::kStageSolid, 1, {40, 36, 20, 35}, true);
    fill(SpriteBank::kBomb + 0, 2, {14, 12, 7, 11}, true);
    fill(SpriteBank::kStand + 4 + 1, 1, {18, 30, 9, 29}, true);
    fill(SpriteBank::kShadow, 1, {20, 6, 10, 3}, true);
    fill(SpriteBank::kClockDigits, 11, {6, 8, 0, 0}, true);
    fill(SpriteBank::kFlame + 0, 1, {40, 36, 20, 35}, true);
    for (int col = 1; col < 15; col += 2) world.tiles[cell(col, 1)] = sim::kTileSolid;
    player(1, 4, 4);
    sim::Bomb bomb;
    bomb.active = 1;
    bomb.x = sim::centre_x(6);
    bomb.y = sim::centre_y(4);
    world.bombs.push_back(bomb);
    world.flame_timer[cell(8, 4)] = 3;
    world.flame_shape[cell(8, 4)] = 8;

    // The slot shown at every pixel of the target.
    auto mask = [&] {
        draw();
        std::vector<int> slots;
        // SDL_RenderReadPixels returns a new surface, which the lambda destroys once it has read
        // every pixel.
        SDL_Surface* frame = SDL_RenderReadPixels(target.renderer(), nullptr);
        EXPECT_NE(frame, nullptr);
        if (frame == nullptr) return slots;
        for (int y = 0; y < frame->h; ++y) {
            for (int x = 0; x < frame->w; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_ReadSurfacePixel(frame, x, y, &r, &g, &b, &a);
                const auto code =
                    decode((Uint32{r} << 24) | (Uint32{g} << 16) | (Uint32{b} << 8) | a);
                slots.push_back(code ? code->slot : -1);
            }
        }
        SDL_DestroySurface(frame);
        return slots;
    };
    const std::vector<int> classic = mask();
    store.hd_mode = true;
    const std::vector<int> hd = mask();
    EXPECT_EQ(classic, hd);
    EXPECT_EQ(slot_at(280, 245), SpriteBank::kBomb);
    EXPECT_EQ((target.pixel(280, 245) >> 16) & 255, 1u);  // the HD texture is the one shown
}

}  // namespace
}  // namespace zephon::game
