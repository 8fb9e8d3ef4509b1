// The state hash: FNV-1a over 64 bits of a fixed, field-by-field little-endian
// serialisation of the World. Machines compare it to detect divergence, so the byte
// layout below must never depend on the compiler's struct layout.

#include <cstdint>

#include "sim/world.h"

namespace zephon::sim {
namespace {

// Start value of this system's hash (deliberately not the standard FNV offset basis); it
// identifies the hash and must be the same in every build that plays together.
constexpr std::uint64_t kHashStart = 0x7a65706e6f6e3937ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// What an absent seat contributes in place of its player record.
constexpr std::uint64_t kAbsentSeat = 0xEE;

class Fnv {
public:
    void byte(std::uint8_t b) { h_ = (h_ ^ b) * kFnvPrime; }
    void u8(std::uint8_t v) { byte(v); }
    void flag(bool v) { byte(v ? 1 : 0); }
    void u16(std::uint16_t v) { le(v, 2); }
    void u32(std::uint32_t v) { le(v, 4); }
    void i32(std::int32_t v) { le(static_cast<std::uint32_t>(v), 4); }
    void i16(std::int16_t v) { le(static_cast<std::uint16_t>(v), 2); }
    void i8(std::int8_t v) { byte(static_cast<std::uint8_t>(v)); }
    void u64(std::uint64_t v) { le(v, 8); }
    std::uint64_t value() const { return h_; }

private:
    void le(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::uint64_t h_ = kHashStart;
};

void hash_player(Fnv& f, const PlayerState& p) {
    f.i32(p.x);
    f.i32(p.y);
    f.u8(p.alive);
    f.u8(p.computer);
    f.u8(p.team);
    f.i32(p.bombs_max);
    f.i32(p.bombs_out);
    f.i32(p.flame);
    f.u8(p.goldflame);
    f.i32(p.skates);
    f.u8(p.kicker);
    f.u8(p.punch);
    f.u8(p.grab);
    f.u8(p.spooge);
    f.u8(p.trigger);
    f.u8(p.jelly);
    f.i32(p.remote_used);
    f.i32(p.handicap);
    f.i32(p.stun);
    f.i32(p.lock);
    f.i32(p.trampoline);
    f.i32(p.warp);
    f.i32(p.warp_col);
    f.i32(p.warp_row);
    f.u8(p.holding);
    if (p.holding) {
        f.i32(p.held_fuse);
        f.i32(p.held_flame);
        f.u8(p.held_jelly);
        f.u8(p.held_remote);
        f.u8(p.held_owner);
        f.u8(p.held_colour);
    }
    f.u8(p.facing);
    f.i32(p.speed);
    f.i32(p.move_budget);
    f.u8(p.button1_was);
    f.u8(p.button2_was);
    for (std::uint8_t d : p.diseases) f.u8(d);
    f.i32(p.disease_ticks);
    f.i32(p.contagion_wait);
    for (std::int8_t d : p.dir_history) f.i8(d);
}

void hash_ai(Fnv& f, const AiMemory& m) {
    f.u8(m.reserved);
    f.u8(m.brick_bomb_mark);
    f.flag(m.escape_active);
    f.i16(m.escape_col);
    f.i16(m.escape_row);
    f.i32(m.escape_danger);
    f.u8(m.wander_dir);
    f.flag(m.item_active);
    f.i32(m.item_timer_ms);
    f.i16(m.item_col);
    f.i16(m.item_row);
    f.u8(m.item_dir);
    f.flag(m.chase_active);
    f.i32(m.chase_timer_ms);
    f.u8(m.chase_target);
    f.u8(m.chase_dir);
}

void hash_bomb(Fnv& f, const Bomb& b) {
    f.i32(b.id);
    f.i32(b.x);
    f.i32(b.y);
    f.i32(b.flame);
    f.i32(b.countdown);
    f.u8(b.active);
    f.u8(b.direction);
    f.u8(b.remote);
    f.u8(b.owner);
    f.u8(b.colour);
    f.u8(b.stop_requested);
    f.u8(b.jelly);
    f.u8(b.flying);
    f.u8(b.sliding);
    f.i32(b.fuse);
    f.i32(b.dud_delay);
    f.u64(b.placed_tick);
    // Flight fields are stale once a bomb has landed; only a flight in progress counts.
    if (b.flying) {
        f.i32(b.flight_left);
        f.i32(b.flight_total);
        f.i32(b.from_x);
        f.i32(b.from_y);
        f.i32(b.to_x);
        f.i32(b.to_y);
        f.i32(b.arc);
    }
}

}  // namespace

std::uint64_t World::hash() const {
    Fnv f;
    f.u64(tick_count);
    f.u32(rng);
    f.i32(clock);
    f.flag(hurry);
    f.i32(wall_index);
    f.i32(wall_countdown);
    f.i32(wall_interval);
    f.u64(next_dud_tick);
    f.i32(next_bomb_id);
    f.i32(regrow_countdown);

    for (int i = 0; i < kCells; ++i) {
        f.u8(tiles[i]);
        f.u8(hidden_items[i]);
        f.u8(items[i]);
        f.u8(flame_timer[i]);
        f.u8(burn_timer[i]);
        f.u8(flame_owner[i]);
        f.u8(flame_shape[i]);
        f.u8(flame_colour[i]);
    }
    for (int i = 0; i < kCells; ++i) {
        f.u8(specials[i]);
        f.u8(directions[i]);
        f.u8(warp_cols[i]);
        f.u8(warp_rows[i]);
    }

    for (const PlayerState& p : players) {
        if (p.present) {
            hash_player(f, p);
        } else {
            f.u64(kAbsentSeat);
        }
    }
    for (const AiMemory& m : ai) hash_ai(f, m);
    for (const Bomb& b : bombs) hash_bomb(f, b);

    f.u64(detonations.size());
    for (const DetonationRequest& d : detonations) {
        f.i32(d.bomb_id);
        f.u8(d.skip);
    }
    f.u64(rovers.size());
    for (const Rover& r : rovers) {
        f.i32(r.x);
        f.i32(r.y);
        f.u8(r.alive);
        f.u8(r.kind);
        f.u8(r.direction);
        f.u16(r.steps);
        f.i32(r.speed);
        f.i32(r.move_budget);
    }
    f.flag(has_rovers);
    f.i32(rover_free_ticks);
    f.u16(static_cast<std::uint16_t>(freeze));
    return f.value();
}

}  // namespace zephon::sim
