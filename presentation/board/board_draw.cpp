// One frame of a match: the field, the board's layers, the actors and the overlays, drawn
// with the sprite bank's slots at fixed anchor points so that HD artwork only swaps
// textures and never moves or resizes anything.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "presentation/asset_store.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"
#include "presentation/text/play_time_text.h"

namespace zephon::game {
namespace {

// A tile's anchor is the point that an actor at pixel position (40*col+20, 36*row+18) gets, since
// actors add 20 and 85 below; column 3 gives x 160.
constexpr float tile_anchor_x(int col) { return static_cast<float>(40 * col + 40); }
// Rows are 36 pixels apart: row 0 anchors at y 103, row 2 at y 175.
constexpr float tile_anchor_y(int row) { return static_cast<float>(36 * row + 103); }

// Flame shape 0..7 to the piece within a colour's nine flame slots (centre, midwest,
// mideast, midnorth, midsouth, tipnorth, tipsouth, tipwest, tipeast); other shapes are the
// centre.
constexpr int kFlamePiece[8] = {5, 8, 6, 7, 3, 2, 4, 1};
// Flames are drawn this many pixels above the tile anchor.
constexpr float kFlameRise = 18;

// Value ids of the clock's place and digit spacing, and the message of its template.
constexpr std::int32_t kClockXId = 110, kClockYId = 111, kClockSpacingId = 112;
// Looked up in the asset store's text table, falling back to "%u:%02u" when there is no store.
constexpr int kClockTemplateText = 281;
// From this many seconds left the clock turns red.
constexpr int kClockRedSeconds = 30;
constexpr std::size_t kClockFrames = 11;  // digits 0 to 9 and the colon

}  // namespace

// Places the frame so that its hotspot lands on the anchor (ax, ay). The HD texture is used only
// in HD mode and only when the frame has one. The box keeps the frame's own width and height
// either way, so an HD texture is scaled into the same rectangle.
void BoardView::draw_sprite(const SpriteFrame& frame, float ax, float ay, Tint tint) {
    SDL_Texture* texture = assets != nullptr && assets->hd_mode && frame.hd_texture != nullptr
                               ? frame.hd_texture
                               : frame.texture;
    // A frame without a texture of the chosen kind draws nothing.
    if (texture == nullptr) return;
    // Example: hotspot (12, 30) at anchor (160, 103) puts the top-left corner at (148, 73).
    const SDL_FRect box{ax - static_cast<float>(frame.hotspot_x),
                        ay - static_cast<float>(frame.hotspot_y), static_cast<float>(frame.width),
                        static_cast<float>(frame.height)};
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // Colour modulation belongs to the texture, which other frames and later draws share. It is
    // therefore set only for a real tint and put back to white straight after.
    if (!white) SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_RenderTexture(renderer, texture, nullptr, &box);
    if (!white) SDL_SetTextureColorMod(texture, 255, 255, 255);
}

// A missing bank, an out-of-range slot or an empty slot draws nothing. frame_at wraps k over the
// slot's frames, so a tick count can be passed directly as the animation counter.
void BoardView::draw_slot(int slot, std::int64_t k, float ax, float ay, Tint tint) {
    if (bank == nullptr || slot < 0 || slot >= SpriteBank::kSlotCount) return;
    if (const SpriteFrame* frame = frame_at(bank->slots[static_cast<std::size_t>(slot)], k))
        draw_sprite(*frame, ax, ay, tint);
}

// sync must run first so that this tick's snapshots exist before anything is interpolated; alpha
// is kept here for player_position and interpolated to read.
void BoardView::draw_frame(const sim::World& world, float frame_alpha) {
    sync(world);
    alpha = frame_alpha;
    // An opaque field covers the whole screen: clearing first would only be drawn over.
    SDL_Texture* field = field_texture();
    // The clear is skipped only when a field exists, its blend mode can be read, and that mode is
    // no blending.
    SDL_BlendMode field_blend = SDL_BLENDMODE_BLEND;
    if (field == nullptr || !SDL_GetTextureBlendMode(field, &field_blend) ||
        field_blend != SDL_BLENDMODE_NONE) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // Back to front: each call paints over the ones before it. Flames cover bombs and items,
    // players and rovers cover flames, and the overlays come last.
    draw_field();
    draw_tiles(world);
    draw_extras(world);
    draw_bombs(world);
    draw_items(world);
    draw_burning_bricks(world);
    draw_flames(world);
    // Pose, hold and cornered state advance here, before players are drawn, so this frame's poses
    // use the current tick.
    update_players(world);
    draw_players(world);
    draw_rovers(world);
    draw_death_effects(world);
    draw_sparkles();
    draw_hurry(world);
    draw_clock(world);
}

// Chooses the HD field only in HD mode when it is loaded, otherwise the standard field, which may
// be null, so callers must check.
SDL_Texture* BoardView::field_texture() const {
    if (assets == nullptr) return nullptr;
    return assets->hd_mode && assets->field_texture_hd ? assets->field_texture_hd.get()
                                                       : assets->field_texture.get();
}

void BoardView::draw_field() {
    // A null destination stretches the field over the whole render target.
    if (SDL_Texture* field = field_texture()) SDL_RenderTexture(renderer, field, nullptr, nullptr);
}

// Cells are row-major, so the column is cell % kColumns. A brick with a running burn timer is left
// to draw_burning_bricks, and empty tiles draw nothing so that the field shows through.
void BoardView::draw_tiles(const sim::World& world) {
    for (int cell = 0; cell < sim::kCells; ++cell) {
        const float ax = tile_anchor_x(cell % sim::kColumns);
        const float ay = tile_anchor_y(cell / sim::kColumns);
        if (world.tiles[cell] == sim::kTileSolid) {
            draw_slot(SpriteBank::kStageSolid, 0, ax, ay);
        } else if (world.tiles[cell] == sim::kTileBrick && world.burn_timer[cell] == 0) {
            draw_slot(SpriteBank::kStageBrick, 0, ax, ay);
        }
    }
}

void BoardView::draw_extras(const sim::World& world) {
    const auto tick = static_cast<std::int64_t>(world.tick_count);
    for (int cell = 0; cell < sim::kCells; ++cell) {
        const int s = world.specials[cell];
        // Warps show on any tile; the other extras only where the tile is empty.
        if (s == sim::kNoSpecial ||
            (s != sim::kSpecialWarp && world.tiles[cell] != sim::kTileEmpty))
            continue;
        const int col = cell % sim::kColumns;
        const int row = cell / sim::kColumns;
        const float ax = tile_anchor_x(col);
        const float ay = tile_anchor_y(row);
        // The low two bits of the cell's direction pick one of four consecutive arrow or conveyor
        // slots.
        const int d = world.directions[cell] & 3;
        switch (s) {
        case sim::kSpecialArrow: draw_slot(SpriteBank::kArrow + d, tick, ax, ay); break;
        case sim::kSpecialWarp: draw_slot(SpriteBank::kWarp, tick, ax, ay); break;
        // Conveyors animate at a third of the tick rate.
        case sim::kSpecialConveyor: draw_slot(SpriteBank::kConveyor + d, tick / 3, ax, ay); break;
        // The trampoline rests on frame 0. While a living player on its cell is mid-jump, it shows
        // the ticks elapsed, taken from the first such player. Example: trampoline_ticks 10 and
        // player.trampoline 7 give frame 3.
        case sim::kSpecialTrampoline: {
            std::int64_t k = 0;
            for (const sim::PlayerState& player : world.players) {
                if (player.living() && player.trampoline > 0 && sim::column_of(player.x) == col &&
                    sim::row_of(player.y) == row) {
                    k = world.tuning.trampoline_ticks - player.trampoline;
                    break;
                }
            }
            draw_slot(SpriteBank::kTrampoline, k, ax, ay);
            break;
        }
        default: break;
        }
    }
}

void BoardView::draw_bombs(const sim::World& world) {
    const auto tick = static_cast<std::int64_t>(world.tick_count);
    for (std::size_t i = 0; i < world.bombs.size(); ++i) {
        const sim::Bomb& bomb = world.bombs[i];
        if (bomb.active == 0) continue;
        // Eased from the previous tick's snapshot at the same index; a bomb that has just appeared
        // or has jumped is drawn where it is.
        const BoardPosition at = interpolated(prev_bombs, i, bomb.x, bomb.y);
        float x = at.x, y = at.y, lift = 0;
        // t runs from 0 at launch to 1 at landing, so the lift follows a half sine that peaks at
        // arc. Example: flight_total 8 and flight_left 4 give t 0.5 and the full arc.
        if (bomb.flying != 0 && bomb.flight_total > 0) {
            const float t = std::clamp(
                1.0f - static_cast<float>(bomb.flight_left) / static_cast<float>(bomb.flight_total),
                0.0f, 1.0f);
            lift = std::sin(std::numbers::pi_v<float> * t) * static_cast<float>(bomb.arc);
            // A bomb thrown off one edge comes in at the other.
            x = std::fmod(std::fmod(x, 600.0f) + 600.0f, 600.0f);
            y = std::fmod(std::fmod(y, 396.0f) + 396.0f, 396.0f);
        }
        // A colour byte outside the seats draws as colour 0.
        const int c = bomb.colour < sim::kSeats ? colour(world, bomb.colour) : 0;
        int slot = SpriteBank::kBomb + c;
        // Dud takes priority over remote, and remote over jelly. Each variant is used only when
        // its slot has frames; otherwise the plain bomb of that colour is drawn.
        if (bomb.dud_delay > 0 && frame_count(SpriteBank::kDudBomb + c) > 0) {
            slot = SpriteBank::kDudBomb + c;
        } else if (bomb.remote != 0 && frame_count(SpriteBank::kTriggerBomb + c) > 0) {
            slot = SpriteBank::kTriggerBomb + c;
        } else if (bomb.jelly != 0 && bomb.remote == 0 &&
                   frame_count(SpriteBank::kJellyBomb + c) > 0) {
            slot = SpriteBank::kJellyBomb + c;
        }
        // Uses the same +20, +85 offset as players, with the lift raising the sprite.
        draw_slot(slot, tick, x + 20, y + 85 - lift);
    }
}

void BoardView::draw_items(const sim::World& world) {
    const auto tick = static_cast<std::int64_t>(world.tick_count);
    for (int cell = 0; cell < sim::kCells; ++cell) {
        const int item = world.items[cell];
        // Items are hidden under any tile that is not empty.
        if (item == sim::kNoItem || world.tiles[cell] != sim::kTileEmpty) continue;
        // Only the thirteen power-up kinds have artwork; any other value draws nothing.
        if (item >= kPowerupIcons) continue;
        const int col = cell % sim::kColumns;
        const int row = cell / sim::kColumns;
        // Sprite-bank artwork takes priority; the asset store's icon is used only when that slot
        // is empty.
        if (frame_count(SpriteBank::kPowerup + item) > 0) {
            draw_slot(SpriteBank::kPowerup + item, tick, tile_anchor_x(col), tile_anchor_y(row));
            continue;
        }
        if (assets == nullptr) continue;
        const Picture& icon = assets->icons[static_cast<std::size_t>(item)];
        SDL_Texture* texture =
            assets->hd_mode && icon.hd_texture != nullptr ? icon.hd_texture : icon.texture;
        if (texture == nullptr) continue;
        // The icon has no hotspot. Its top-left corner sits at the tile anchor minus (20, 35), and
        // it is drawn at its native size.
        const SDL_FRect box{static_cast<float>(40 * col + 20), static_cast<float>(36 * row + 68),
                            static_cast<float>(icon.width), static_cast<float>(icon.height)};
        SDL_RenderTexture(renderer, texture, nullptr, &box);
    }
}

void BoardView::draw_burning_bricks(const sim::World& world) {
    // With no burning-brick frames at all, a burning brick draws nothing, not even the plain
    // brick.
    const int n = frame_count(SpriteBank::kBurningBrick);
    if (n == 0) return;
    for (int cell = 0; cell < sim::kCells; ++cell) {
        const int v = world.burn_timer[cell];
        if (v == 0) continue;
        // The animation starts as the brick is hit and stays on its last frame when it is
        // shorter than the burn.
        const int since = world.tuning.brick_burn_ticks - v;
        // A timer above the tuning (since negative) also shows the last frame; unlike draw_slot,
        // this clamps instead of wrapping.
        const int k = since < 0 ? n - 1 : std::min(n - 1, since);
        draw_slot(SpriteBank::kBurningBrick, k, tile_anchor_x(cell % sim::kColumns),
                  tile_anchor_y(cell / sim::kColumns));
    }
}

void BoardView::draw_flames(const sim::World& world) {
    for (int cell = 0; cell < sim::kCells; ++cell) {
        const int v = world.flame_timer[cell];
        if (v == 0) continue;
        const int owner = world.flame_colour[cell];
        const int c = owner < sim::kSeats ? colour(world, owner) : 0;
        const int shape = world.flame_shape[cell];
        // Shapes from 8 up take piece 0.
        const int piece = shape < 8 ? kFlamePiece[shape] : 0;
        // There are nine slots per colour. Example: colour 2 with shape 0 gives piece 5 and slot
        // kFlame + 23.
        const int slot = SpriteBank::kFlame + 9 * c + piece;
        // The frame index is the elapsed flame time, wrapped by frame_at.
        const SpriteFrame* frame = bank != nullptr
                                       ? frame_at(bank->slots[static_cast<std::size_t>(slot)],
                                                  world.tuning.flame_ticks - v)
                                       : nullptr;
        if (frame == nullptr) continue;
        // Each flame frame carries its own dx, dy offset, which is added to the anchor before the
        // rise.
        draw_sprite(
            *frame, tile_anchor_x(cell % sim::kColumns) + static_cast<float>(frame->dx),
            tile_anchor_y(cell / sim::kColumns) + static_cast<float>(frame->dy) - kFlameRise);
    }
}

void BoardView::draw_death_effects(const sim::World& world) {
    // Without an asset store no animation can be looked up, so pending effects are dropped.
    if (assets == nullptr) {
        death_effects.clear();
        return;
    }
    for (auto it = death_effects.begin(); it != death_effects.end();) {
        const std::vector<FrameList>& list = assets->death_animations(it->colour % 10);
        const std::uint64_t since = world.tick_count - it->start_tick;
        const FrameList* frames = list.empty() ? nullptr : &list[it->animation % list.size()];
        // A finished animation, or a colour with no animations, is erased. erase returns the next
        // element, so the iterator is not advanced in that case.
        if (frames == nullptr || since >= frames->size()) {
            it = death_effects.erase(it);
            continue;
        }
        draw_sprite((*frames)[since], it->x, it->y);
        ++it;
    }
}

void BoardView::draw_sparkles() {
    const auto n = static_cast<std::int32_t>(sparkle_frames.size());
    for (Sparkle& sparkle : sparkles) {
        if (!sparkle.active) continue;
        // Once a sparkle has shown every frame, or there are no frames, it goes inactive and its
        // place is free for spawn_sparkles.
        if (n < 1 || sparkle.frame >= n) {
            sparkle.active = false;
            continue;
        }
        draw_sprite(sparkle_frames[static_cast<std::size_t>(sparkle.frame % n)], sparkle.x,
                    sparkle.y);
        // Sparkles advance once per drawn frame, not once per tick.
        ++sparkle.frame;
    }
}

void BoardView::draw_hurry(const sim::World& world) {
    // hurry_until is set by apply_events to 80 ticks after the Hurry event; the sign is anchored
    // at (320, 240).
    const auto tick = static_cast<std::int64_t>(world.tick_count);
    // Blinks: four ticks on, four off.
    if (tick < hurry_until && (tick & 4) == 0) draw_slot(SpriteBank::kHurry, 0, 320, 240);
}

void BoardView::draw_clock(const sim::World& world) {
    if (bank == nullptr) return;
    // Place and spacing come from the value table, falling back to 525, 36 and 4.
    float x = static_cast<float>(value(kClockXId, 0, 525));
    const float y = static_cast<float>(value(kClockYId, 0, 36));
    const float spacing = static_cast<float>(value(kClockSpacingId, 0, 4));
    if (untimed) {
        if (const SpriteFrame* sign = frame_at(bank->slots[SpriteBank::kInfinity], 0))
            draw_sprite(*sign, x + static_cast<float>(sign->hotspot_x), y);
        return;
    }
    const FrameList& digits = bank->slots[SpriteBank::kClockDigits];
    // All eleven frames are needed; a shorter digit slot shows no clock.
    if (digits.size() < kClockFrames) return;
    // Converts clock ticks to seconds, rounded up, at 20 ticks a second: 21 gives 2, 20 gives 1,
    // and 0 gives 0.
    const int seconds = (world.clock + 19) / 20;
    const std::string templ =
        assets != nullptr ? assets->text(kClockTemplateText, "%u:%02u") : "%u:%02u";
    const std::string text = format_play_time(templ, seconds);
    const Tint tint = seconds <= kClockRedSeconds ? Tint{255, 40, 40} : Tint{};
    // Any character other than a digit or a colon is skipped without advancing x.
    for (const char ch : text) {
        std::size_t index = 0;
        if (ch == ':') {
            index = 10;
        } else if (ch >= '0' && ch <= '9') {
            index = static_cast<std::size_t>(ch - '0');
        } else {
            continue;
        }
        const SpriteFrame& frame = digits[index];
        draw_sprite(frame, x + static_cast<float>(frame.hotspot_x), y, tint);
        // Each glyph advances by its own width plus the spacing, so digits of different widths
        // keep their widths.
        x += static_cast<float>(frame.width) + spacing;
    }
}

}  // namespace zephon::game
