// The item kinds and their effects on a player: counters with caps and floors, ability
// flags with their exclusions, the power-ups lost by dying or by a bomb on the head, and
// the scattering of items onto free tiles.

#include <algorithm>
#include <array>
#include <limits>

#include "sim/rule_bounds.h"
#include "sim/rules/phases.h"
#include "sim/rules/powerups.h"

namespace zephon::sim {
namespace {

struct PowerupEffect {
    std::int32_t PlayerState::*counter = nullptr;  // counted kinds
    std::uint8_t PlayerState::*flag = nullptr;     // flag kinds
    std::int32_t floor = 0;                        // lowest value a removal leaves a counter at
    std::array<int, 2> excludes{-1, -1};  // kinds removed when this one is applied, in order
};

constexpr int kPunch = static_cast<int>(PowerupKind::Punch);
constexpr int kGrab = static_cast<int>(PowerupKind::Grab);
constexpr int kSpooge = static_cast<int>(PowerupKind::Spooge);
constexpr int kTrigger = static_cast<int>(PowerupKind::Trigger);
constexpr int kJelly = static_cast<int>(PowerupKind::Jelly);
constexpr int kSkate = static_cast<int>(PowerupKind::Skate);

// Indexed by PowerupKind. Disease, Disease3 and Random have no field: their pick-up
// (infection, a random kind) is handled where items are picked up.
const std::array<PowerupEffect, kPowerupKinds> kEffects{{
    {&PlayerState::bombs_max, nullptr, 1, {-1, -1}},  // Bomb
    {&PlayerState::flame, nullptr, 1, {-1, -1}},      // Flame
    {nullptr, nullptr, 0, {-1, -1}},                  // Disease
    {nullptr, &PlayerState::kicker, 0, {-1, -1}},     // Kicker
    {&PlayerState::skates, nullptr, 0, {-1, -1}},     // Skate
    {nullptr, &PlayerState::punch, 0, {kTrigger, -1}},
    {nullptr, &PlayerState::grab, 0, {kSpooge, -1}},
    {nullptr, &PlayerState::spooge, 0, {kGrab, -1}},
    {nullptr, &PlayerState::goldflame, 0, {-1, -1}},
    {nullptr, &PlayerState::trigger, 0, {kPunch, kJelly}},
    {nullptr, &PlayerState::jelly, 0, {kTrigger, -1}},
    {nullptr, nullptr, 0, {-1, -1}},  // Disease3
    {nullptr, nullptr, 0, {-1, -1}},  // Random
}};

bool valid_kind(int kind) { return kind >= 0 && kind < kPowerupKinds; }

// Losing the trigger turns this owner's remote bombs, on the board and carried, into
// timed bombs with their full fuse.
void disarm_remotes(World& w, int seat) {
    for (Bomb& b : w.bombs) {
        if (b.active && b.remote && b.owner == seat) {
            b.countdown = b.fuse;
            b.remote = 0;
        }
    }
    for (PlayerState& p : w.players) {
        if (p.present && p.holding && p.held_remote && p.held_owner == seat) p.held_remote = 0;
    }
}

// One fewer of a kind: a counter stops at its floor, a flag clears.
void take_one(const Tuning& t, PlayerState& p, int kind) {
    const PowerupEffect& e = kEffects[static_cast<std::size_t>(kind)];
    if (e.counter) {
        std::int32_t& value = p.*e.counter;
        if (value > e.floor) --value;
    } else if (e.flag) {
        p.*e.flag = 0;
    }
    if (kind == kSkate) recompute_speed(t, p);
}

}  // namespace

std::int32_t powerup_amount(const PlayerState& p, int kind) {
    if (!valid_kind(kind)) return 0;
    const PowerupEffect& e = kEffects[static_cast<std::size_t>(kind)];
    if (e.counter) return p.*e.counter;
    if (e.flag) return p.*e.flag ? 1 : 0;
    return 0;
}

void recompute_speed(const Tuning& t, PlayerState& p) {
    const std::int64_t speed = std::int64_t{t.base_speed} +
                               std::int64_t{p.skates} * t.speed_per_skate -
                               std::int64_t{p.handicap} * t.speed_per_handicap;
    p.speed = bound(speed, kSpeedLimit);
}

void apply_powerup(World& w, int seat, int kind) {
    if (!valid_kind(kind) || seat < 0 || seat >= kSeats) return;
    PlayerState& p = w.player(seat);
    const PowerupEffect& e = kEffects[static_cast<std::size_t>(kind)];
    if (e.counter) {
        std::int32_t& value = p.*e.counter;
        if (value < std::numeric_limits<std::int32_t>::max()) ++value;
        const std::int32_t cap = w.tuning.max_amount[static_cast<std::size_t>(kind)];
        if (cap > 0) value = std::min(value, cap);
    } else if (e.flag) {
        p.*e.flag = 1;
    }
    if (kind == kSkate) recompute_speed(w.tuning, p);
    if (kind == kTrigger) p.remote_used = 0;
    for (int excluded : e.excludes) {
        if (excluded >= 0) remove_powerup(w, seat, excluded);
    }
}

void remove_powerup(World& w, int seat, int kind) {
    if (!valid_kind(kind) || seat < 0 || seat >= kSeats) return;
    PlayerState& p = w.player(seat);
    // Start power-ups are part of the player and are never taken away.
    if (powerup_amount(p, kind) > 0 && w.tuning.start_amount[static_cast<std::size_t>(kind)] < 1) {
        scatter_item(w, kind);
        take_one(w.tuning, p, kind);
    }
    if (kind == kTrigger && !p.trigger) disarm_remotes(w, seat);
}

void drop_powerups(World& w, int seat) {
    if (seat < 0 || seat >= kSeats) return;
    PlayerState& p = w.player(seat);
    for (int kind = 0; kind < kPowerupKinds; ++kind) {
        const std::int32_t start = w.tuning.start_amount[static_cast<std::size_t>(kind)];
        const std::int32_t held = powerup_amount(p, kind);
        if (start >= held) continue;
        for (std::int64_t n = start; n < held; ++n) scatter_item(w, kind);
        // What was collected is on the board now (or lost); the start amounts stay.
        const PowerupEffect& e = kEffects[static_cast<std::size_t>(kind)];
        if (e.counter) p.*e.counter = start;
        if (e.flag) p.*e.flag = 0;
    }
}

void lose_random_powerup(World& w, int seat) {
    if (seat < 0 || seat >= kSeats) return;
    PlayerState& p = w.player(seat);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int kind = static_cast<int>(w.draw() % 15);
        if (kind >= kPowerupKinds) continue;
        if (powerup_amount(p, kind) <= w.tuning.start_amount[static_cast<std::size_t>(kind)])
            continue;
        // Unlike giving a power-up back, knocking one loose leaves remote bombs remote.
        take_one(w.tuning, p, kind);
        scatter_item(w, kind);
        return;
    }
}

void scatter_item(World& w, int kind) {
    if (!valid_kind(kind)) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int column = 0;
        int row = 0;
        for (int n = 1;; ++n) {
            random_tile(w, column, row);
            if (n == 100) return;  // the hundredth draw of an attempt ends the placement unused
            const int i = cell_index(column, row);
            if (w.tiles[i] == kTileEmpty && w.burn_timer[i] == 0) break;
        }
        const int i = cell_index(column, row);
        if (resting_bomb_at(w, column, row) >= 0 || w.items[i] != kNoItem ||
            living_player_at(w, column, row) >= 0)
            continue;
        w.items[i] = static_cast<std::uint8_t>(kind);
        return;
    }
}

}  // namespace zephon::sim
