// The board view's snapshots and interpolation: what was where one tick ago, and where a
// player, bomb or rover is drawn between two ticks.
#include "presentation/board/board_view.h"

#include <cmath>
#include <cstdlib>

#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

// Two positions further apart than this (units, on either axis) are a jump, such as a warp,
// and are shown without sliding.
constexpr std::int32_t kJumpUnits = 3200;

// 3200 units is 32 pixels.
bool close(std::int32_t a, std::int32_t b) { return std::abs(a - b) <= kJumpUnits; }

}  // namespace

// A linear congruential step. The result uses the high half of the state, whose bits repeat less
// quickly than the low ones. n of 0 returns 0 but still advances seed.
std::uint32_t draw_below(std::uint32_t& seed, std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return n == 0 ? 0 : (seed >> 16) % n;
}

// Returns null for an empty list. Any k, negative included, wraps over the frames: k -1 with four
// frames gives -1 % 4 = -1, shifted to 3.
const SpriteFrame* frame_at(const FrameList& frames, std::int64_t k) {
    if (frames.empty()) return nullptr;
    const auto n = static_cast<std::int64_t>(frames.size());
    std::int64_t i = k % n;
    if (i < 0) i += n;
    return &frames[static_cast<std::size_t>(i)];
}

BoardView::BoardView(SDL_Renderer* renderer_, AssetStore* assets_, SpriteBank* bank_,
                     const ValueTable* values_)
    : renderer(renderer_), assets(assets_), bank(bank_), values(values_) {
    for (auto& seat : samples) seat.fill(Sample{});
    // The sparkle frames are read once here; a view built without an asset store has none, so its
    // sparkles never draw.
    if (assets != nullptr) sparkle_frames = assets->misc.sequence("goldfire");
}

void BoardView::reset(bool round_untimed) {
    death_effects.clear();
    untimed = round_untimed;
    hurry_until = 0;
    // The -1 ticks mark that nothing has been updated or synced yet, so the next round neither
    // reports movement nor slides from the last round's positions.
    players_updated_tick = -1;
    kick_left.fill(0);
    punch_left.fill(0);
    pickup_left.fill(0);
    anim_clock.fill(0);
    cornered.fill(0);
    cornered_frame.fill(0);
    synced_tick = -1;
    has_previous = false;
    prev_bombs.clear();
    bombs.clear();
    prev_rovers.clear();
    rovers.clear();
}

void BoardView::sync(const sim::World& world) {
    const auto tick = static_cast<std::int64_t>(world.tick_count);
    // Repeated calls within one tick change nothing, so the previous snapshot stays exactly one
    // tick old.
    if (tick == synced_tick) return;
    prev_tick_x = tick_x;
    prev_tick_y = tick_y;
    // A previous tick to interpolate from exists only from the second sync on.
    has_previous = synced_tick != -1;
    for (int p = 0; p < kSeats; ++p) {
        tick_x[p] = world.players[p].x;
        tick_y[p] = world.players[p].y;
        for (int s = 0; s < sim::kSubSteps; ++s) {
            const sim::MovementSample& m = world.samples[p][s];
            samples[p][s] = Sample{m.x, m.y, m.facing};
        }
    }
    // Swapping reuses the vectors, and the old current list becomes the previous one; entries are
    // matched by index.
    prev_bombs.swap(bombs);
    bombs.clear();
    for (const sim::Bomb& b : world.bombs) bombs.push_back({b.active, b.x, b.y});
    prev_rovers.swap(rovers);
    rovers.clear();
    for (const sim::Rover& r : world.rovers) rovers.push_back({r.alive, r.x, r.y});
    synced_tick = tick;
}

// Splits alpha over the tick's movement sub-steps and eases between neighbouring samples. If
// kSubSteps were 4, alpha 0.6 would give scaled 2.4, g 2 and m 0.4: 40% of the way from sample 1
// to sample 2.
BoardPosition BoardView::player_position(const sim::World& world, int seat) const {
    const sim::PlayerState& player = world.players[seat];
    BoardPosition out{static_cast<float>(player.x / 100), static_cast<float>(player.y / 100),
                      player.facing};
    // With no previous tick, or alpha at 1 or more, the player is shown at its World position.
    if (!has_previous || !(alpha < 1.0f)) return out;
    const float scaled = std::max(alpha, 0.0f) * sim::kSubSteps;
    // min keeps float rounding from pushing g to kSubSteps.
    const int g = std::min(static_cast<int>(scaled), sim::kSubSteps - 1);
    const float m = scaled - static_cast<float>(g);
    const Sample& end = samples[seat][g];
    const Sample start =
        g > 0 ? samples[seat][g - 1] : Sample{prev_tick_x[seat], prev_tick_y[seat], end.facing};
    out.facing = end.facing;
    out.x = static_cast<float>(end.x / 100);
    out.y = static_cast<float>(end.y / 100);
    // A jump, such as a warp, snaps to the sample instead of sliding.
    if (close(end.x, start.x) && close(end.y, start.y)) {
        const float sx = static_cast<float>(start.x / 100);
        const float sy = static_cast<float>(start.y / 100);
        out.x = sx + (out.x - sx) * m;
        out.y = sy + (out.y - sy) * m;
    }
    return out;
}

BoardPosition BoardView::interpolated(const std::vector<Snapshot>& previous, std::size_t index,
                                      std::int32_t x, std::int32_t y) const {
    BoardPosition out{static_cast<float>(x / 100), static_cast<float>(y / 100), 0};
    // Native mode eases with its own alpha.
    const float a = native ? native_alpha : alpha;
    // There is no easing before the second sync, for an index beyond the previous list or an unset
    // previous entry, or for an alpha of 1 or more.
    if (!has_previous || index >= previous.size() || previous[index].set == 0 || !(a < 1.0f))
        return out;
    const Snapshot& before = previous[index];
    if (!close(x, before.x) || !close(y, before.y)) return out;
    const float px = static_cast<float>(before.x / 100);
    const float py = static_cast<float>(before.y / 100);
    out.x = px + (out.x - px) * a;
    out.y = py + (out.y - py) * a;
    return out;
}

// Players with no team use their seat's colour; team 2 uses colour 2 and every other team uses
// colour 0. Example: seat 3 with team 0 gives 3, and with team 1 gives 0.
int BoardView::colour(const sim::World& world, int seat) {
    if (seat < 0 || seat >= kSeats) return 0;
    const int team = world.players[seat].team;
    if (team == 0) return seat;
    return team == 2 ? 2 : 0;
}

// Uses the same end test as draw_death_effects but erases nothing, so it can be asked at any time.
bool BoardView::death_effects_running(const sim::World& world) const {
    if (assets == nullptr) return false;
    for (const DeathEffect& effect : death_effects) {
        const std::vector<FrameList>& list = assets->death_animations(effect.colour % 10);
        if (list.empty()) continue;
        const FrameList& frames = list[effect.animation % list.size()];
        if (world.tick_count - effect.start_tick < frames.size()) return true;
    }
    return false;
}

std::int64_t BoardView::value(std::int32_t id, std::size_t index, std::int64_t fallback) const {
    return values != nullptr ? values->list_value(id, index, fallback) : fallback;
}

// Returns 0 for a missing bank or an out-of-range slot, so callers can test for artwork before
// drawing.
int BoardView::frame_count(int slot) const {
    if (bank == nullptr || slot < 0 || slot >= SpriteBank::kSlotCount) return 0;
    return static_cast<int>(bank->slots[static_cast<std::size_t>(slot)].size());
}

}  // namespace zephon::game
