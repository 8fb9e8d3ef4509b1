#pragma once
// The field tables of the World and of every record inside it (see sim/fields.h for what a
// visitor implements). The order here is the order of the state hash, which machines
// compare: reordering a table changes the hash of every build.

#include <vector>

#include "sim/events.h"
#include "sim/fields.h"
#include "sim/world.h"

namespace zephon::sim {

// An absent seat's record does not steer the future; only its absence counts.
template <RefTo<PlayerState> P, typename V>
constexpr void visit_fields(P& p, V&& v) {
    v.optional("present", p.present, [&] {
        v.field("x", p.x);
        v.field("y", p.y);
        v.field("alive", p.alive);
        v.field("computer", p.computer);
        v.field("team", p.team);
        v.field("bombs_max", p.bombs_max);
        v.field("bombs_out", p.bombs_out);
        v.field("flame", p.flame);
        v.field("goldflame", p.goldflame);
        v.field("skates", p.skates);
        v.field("kicker", p.kicker);
        v.field("punch", p.punch);
        v.field("grab", p.grab);
        v.field("spooge", p.spooge);
        v.field("trigger", p.trigger);
        v.field("jelly", p.jelly);
        v.field("remote_used", p.remote_used);
        v.field("handicap", p.handicap);
        v.field("stun", p.stun);
        v.field("lock", p.lock);
        v.field("trampoline", p.trampoline);
        v.field("warp", p.warp);
        v.field("warp_col", p.warp_col);
        v.field("warp_row", p.warp_row);
        v.field("holding", p.holding);
        // What a player carries is only a bomb while the player holds one.
        v.when(p.holding != 0, [&] {
            v.field("held_fuse", p.held_fuse);
            v.field("held_flame", p.held_flame);
            v.field("held_jelly", p.held_jelly);
            v.field("held_remote", p.held_remote);
            v.field("held_owner", p.held_owner);
            v.field("held_colour", p.held_colour);
        });
        v.field("facing", p.facing);
        v.field("speed", p.speed);
        v.field("move_budget", p.move_budget);
        v.field("button1_was", p.button1_was);
        v.field("button2_was", p.button2_was);
        v.field("diseases", p.diseases);
        v.field("disease_ticks", p.disease_ticks);
        v.field("contagion_wait", p.contagion_wait);
        v.field("dir_history", p.dir_history);
    });
}

template <RefTo<Bomb> B, typename V>
constexpr void visit_fields(B& b, V&& v) {
    v.field("id", b.id);
    v.field("x", b.x);
    v.field("y", b.y);
    v.field("flame", b.flame);
    v.field("countdown", b.countdown);
    v.field("active", b.active);
    v.field("direction", b.facing);
    v.field("remote", b.remote);
    v.field("owner", b.owner);
    v.field("colour", b.colour);
    v.field("stop_requested", b.stop_requested);
    v.field("jelly", b.jelly);
    v.field("flying", b.flying);
    v.field("sliding", b.sliding);
    v.field("fuse", b.fuse);
    v.field("dud_delay", b.dud_delay);
    v.field("placed_tick", b.placed_tick);
    // Flight fields are stale once a bomb has landed; only a flight in progress counts.
    v.when(b.flying != 0, [&] {
        v.field("flight_left", b.flight_left);
        v.field("flight_total", b.flight_total);
        v.field("from_x", b.from_x);
        v.field("from_y", b.from_y);
        v.field("to_x", b.to_x);
        v.field("to_y", b.to_y);
        v.field("arc", b.arc);
    });
}

template <RefTo<Rover> R, typename V>
constexpr void visit_fields(R& r, V&& v) {
    v.field("x", r.x);
    v.field("y", r.y);
    v.field("alive", r.alive);
    v.field("kind", r.kind);
    v.field("direction", r.direction);
    v.field("steps", r.steps);
    v.field("speed", r.speed);
    v.field("move_budget", r.move_budget);
}

template <RefTo<AiMemory> M, typename V>
constexpr void visit_fields(M& m, V&& v) {
    v.field("reserved", m.reserved);
    v.field("brick_bomb_mark", m.brick_bomb_mark);
    v.field("escape_active", m.escape_active);
    v.field("escape_col", m.escape_col);
    v.field("escape_row", m.escape_row);
    v.field("escape_danger", m.escape_danger);
    v.field("wander_dir", m.wander_dir);
    v.field("item_active", m.item_active);
    v.field("item_timer_ms", m.item_timer_ms);
    v.field("item_col", m.item_col);
    v.field("item_row", m.item_row);
    v.field("item_dir", m.item_dir);
    v.field("chase_active", m.chase_active);
    v.field("chase_timer_ms", m.chase_timer_ms);
    v.field("chase_target", m.chase_target);
    v.field("chase_dir", m.chase_dir);
}

template <RefTo<DetonationRequest> D, typename V>
constexpr void visit_fields(D& d, V&& v) {
    v.field("bomb_id", d.bomb_id);
    v.field("skip", d.skip);
}

template <RefTo<MovementSample> S, typename V>
constexpr void visit_fields(S& s, V&& v) {
    v.field("x", s.x);
    v.field("y", s.y);
    v.field("facing", s.facing);
}

template <RefTo<SimEvent> E, typename V>
constexpr void visit_fields(E& e, V&& v) {
    v.field("kind", e.kind);
    v.field("player", e.player);
    v.field("col", e.col);
    v.field("row", e.row);
    v.field("data", e.data);
}

template <RefTo<World> W, typename V>
constexpr void visit_fields(W& w, V&& v) {
    v.field("tick_count", w.tick_count);
    v.field("rng", w.rng);
    v.field("clock", w.clock);
    v.field("hurry", w.hurry);
    v.field("wall_index", w.wall_index);
    v.field("wall_countdown", w.wall_countdown);
    v.field("wall_interval", w.wall_interval);
    v.field("next_dud_tick", w.next_dud_tick);
    v.field("next_bomb_id", w.next_bomb_id);
    v.field("regrow_countdown", w.regrow_countdown);
    v.each_index("cells", kCells, [&](int i) {
        v.field("tiles", w.tiles[i]);
        v.field("hidden_items", w.hidden_items[i]);
        v.field("items", w.items[i]);
        v.field("flame_timer", w.flame_timer[i]);
        v.field("burn_timer", w.burn_timer[i]);
        v.field("flame_owner", w.flame_owner[i]);
        v.field("flame_shape", w.flame_shape[i]);
        v.field("flame_colour", w.flame_colour[i]);
    });
    v.each_index("cells", kCells, [&](int i) {
        v.field("specials", w.specials[i]);
        v.field("directions", w.directions[i]);
        v.field("warp_cols", w.warp_cols[i]);
        v.field("warp_rows", w.warp_rows[i]);
    });
    v.records("players", w.players);
    v.records("ai", w.ai);
    v.records("bombs", w.bombs, Hashed::WithoutLength);
    v.records("detonations", w.detonations);
    v.records("rovers", w.rovers);
    v.field("has_rovers", w.has_rovers);
    v.field("rover_free_ticks", w.rover_free_ticks);
    v.field("freeze", w.freeze, Hashed::Low16);
    // The rules copy and the forbidden kinds are the match configuration's; samples and
    // events are what the tick reports, never read by a later tick.
    v.record("tuning", w.tuning, Hashed::No);
    v.field("forbidden", w.forbidden, Hashed::No);
    v.records("samples", w.samples, Hashed::No);
    v.records("events", w.events, Hashed::No);
}

// The tripwires: a member added to one of these structs without a line in its table fails
// the build here.
static_assert(table_matches_struct<PlayerState>(), "a PlayerState field is missing from its table");
static_assert(table_matches_struct<Bomb>(), "a Bomb field is missing from its table");
static_assert(table_matches_struct<Rover>(), "a Rover field is missing from its table");
static_assert(table_matches_struct<AiMemory>(), "an AiMemory field is missing from its table");
static_assert(table_matches_struct<DetonationRequest>(),
              "a DetonationRequest field is missing from its table");
static_assert(table_matches_struct<MovementSample>(),
              "a MovementSample field is missing from its table");
static_assert(table_matches_struct<SimEvent>(), "a SimEvent field is missing from its table");

// The World is its plain-bytes part plus the growing lists; the table lists both, and the
// World may hold nothing else.
static_assert(
    [] {
        constexpr fields_detail::Count c = fields_detail::census<World>();
        return !c.repeated && c.members - c.vectors == fields_detail::member_count<WorldData>() &&
               sizeof(World) == sizeof(WorldData) + c.vectors * sizeof(std::vector<Bomb>);
    }(),
    "a World field is missing from its table");

}  // namespace zephon::sim
