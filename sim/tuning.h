#pragma once
// The rules record of a match: every number the simulation consults that is not part of
// the board. Field order is part of the binary match configuration; do not reorder.

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "sim/fields.h"

namespace zephon::sim {

inline constexpr int kPowerupKinds = 13;
inline constexpr int kDiseaseKinds = 9;
inline constexpr int kStages = 11;
inline constexpr int kTintColours = 10;

enum class PowerupKind : std::uint8_t {
    Bomb = 0,
    Flame = 1,
    Disease = 2,
    Kicker = 3,
    Skate = 4,
    Punch = 5,
    Grab = 6,
    Spooge = 7,
    Goldflame = 8,
    Trigger = 9,
    Jelly = 10,
    Disease3 = 11,
    Random = 12,
};

enum class DiseaseKind : std::uint8_t {
    Slow = 0,
    Fast = 1,
    NoBombs = 2,
    AutoDrop = 3,
    ShortFlame = 4,
    FastAutoDrop = 5,
    ShortFuse = 6,
    Swap = 7,
    Reverse = 8,
};

struct Tuning {
    std::int32_t start_freeze_ticks = 20;
    std::int32_t fuse_ticks = 40;
    std::int32_t base_speed = 923;
    std::int32_t speed_per_skate = 150;
    std::int32_t speed_per_handicap = 150;
    std::int32_t kick_speed = 1000;
    std::int32_t flight_speed = 1300;
    std::int32_t round_seconds = 150;
    std::int32_t death_sound_chance = 5;
    std::int32_t hurry_seconds = 60;
    std::int32_t late_item_seconds = 40;
    std::int32_t enclosement_depth = 1;
    std::int32_t stomped_bombs_detonate = 1;
    std::array<std::int32_t, kPowerupKinds> start_amount{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<std::int32_t, kPowerupKinds> max_amount{8, 8, 0, 1, 4, 1, 1, 1, 1, 1, 1, 0, 0};
    std::array<std::int32_t, kPowerupKinds> board_count{10, 10, 3,  4, 8,  2, 2,
                                                        1,  -2, -4, 1, -4, -2};
    std::array<std::array<std::int32_t, 3>, kTintColours> player_tint{{
        {100, 100, 100},
        {20, 20, 20},
        {100, 0, 0},
        {0, 0, 100},
        {0, 100, 0},
        {100, 100, 0},
        {0, 100, 100},
        {100, 0, 100},
        {100, 50, 0},
        {50, 0, 100},
    }};
    std::array<std::int32_t, kStages> stage_enabled{1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1};
    std::int32_t stage = 0;
    std::array<std::int32_t, kStages> regrow_seconds{0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0};
    std::int32_t regrow_distance = 4;
    std::array<std::int32_t, kStages> control_delay{0, 0, 250, 0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t grab_lock_ticks = 2;
    std::int32_t head_hit_items_min = 1;
    std::int32_t head_hit_items_range = 3;
    std::int32_t head_hit_stun_ticks = 16;
    std::int32_t throw_arc = 65;
    std::int32_t bounce_arc = 20;
    std::int32_t full_load_sound_min = 4;
    std::int32_t full_load_sound_chance = 4;
    std::int32_t jelly_turn_chance = 3;
    std::int32_t dud_min_seconds = 180;
    std::int32_t dud_range_seconds = 180;
    std::int32_t dud_chance = 3;
    std::int32_t dud_delay_ticks = 120;
    std::int32_t flame_ticks = 10;
    std::int32_t brick_burn_ticks = 10;
    std::int32_t conveyor_level = 3;
    std::array<std::int32_t, 3> conveyor_speeds{250, 350, 450};
    std::int32_t conveyor_speed = 1;
    std::int32_t trampoline_ticks = 30;
    // Carried by the settings files (id 900) and the binary match configuration; no rule
    // reads it.
    std::int32_t ai_setting_900 = 1;
    std::int32_t ai_wall_lookahead = 15;
    std::int32_t ai_brick_bomb_chance = 5;
    std::int32_t ai_item_search_depth = 4;
    std::array<std::int32_t, kDiseaseKinds> disease_ticks{300, 300, 300, 300, 300,
                                                          300, 300, 300, 300};
    std::int32_t contagion_cooldown = 10;
    std::int32_t cure_chance = 10;
    // Carried by the settings files (id 121) and the binary match configuration; no rule
    // reads it.
    bool flag_121 = true;
    bool contagion_keeps = true;
    bool cure_on_pickup = true;
    bool diseases_destroyable = true;
    std::int32_t rover_turn_chance = 3;
    // Carried by the settings files (ids 1300, 1310, 1320) and the binary match
    // configuration; no rule reads them.
    std::int32_t setting_1300 = 250;
    std::int32_t setting_1310 = 15;
    std::int32_t setting_1320 = 25;

    bool operator==(const Tuning&) const = default;
};

// Stores value into the field that the numeric setting id selects (value table and scheme
// overrides). Returns false, changing nothing, for an id that selects no field.
bool apply_tuning_setting(Tuning& tuning, int id, int value);

// The rules record's table (see sim/fields.h), in declared order: the order of the binary
// match configuration. The rules copy in a World is not hashed (every machine has it from
// the match configuration), so no field here carries a hash note.
template <RefTo<Tuning> T, typename V>
constexpr void visit_fields(T& t, V&& v) {
    v.field("start_freeze_ticks", t.start_freeze_ticks);
    v.field("fuse_ticks", t.fuse_ticks);
    v.field("base_speed", t.base_speed);
    v.field("speed_per_skate", t.speed_per_skate);
    v.field("speed_per_handicap", t.speed_per_handicap);
    v.field("kick_speed", t.kick_speed);
    v.field("flight_speed", t.flight_speed);
    v.field("round_seconds", t.round_seconds);
    v.field("death_sound_chance", t.death_sound_chance);
    v.field("hurry_seconds", t.hurry_seconds);
    v.field("late_item_seconds", t.late_item_seconds);
    v.field("enclosement_depth", t.enclosement_depth);
    v.field("stomped_bombs_detonate", t.stomped_bombs_detonate);
    v.field("start_amount", t.start_amount);
    v.field("max_amount", t.max_amount);
    v.field("board_count", t.board_count);
    v.field("player_tint", t.player_tint);
    v.field("stage_enabled", t.stage_enabled);
    v.field("stage", t.stage);
    v.field("regrow_seconds", t.regrow_seconds);
    v.field("regrow_distance", t.regrow_distance);
    v.field("control_delay", t.control_delay);
    v.field("grab_lock_ticks", t.grab_lock_ticks);
    v.field("head_hit_items_min", t.head_hit_items_min);
    v.field("head_hit_items_range", t.head_hit_items_range);
    v.field("head_hit_stun_ticks", t.head_hit_stun_ticks);
    v.field("throw_arc", t.throw_arc);
    v.field("bounce_arc", t.bounce_arc);
    v.field("full_load_sound_min", t.full_load_sound_min);
    v.field("full_load_sound_chance", t.full_load_sound_chance);
    v.field("jelly_turn_chance", t.jelly_turn_chance);
    v.field("dud_min_seconds", t.dud_min_seconds);
    v.field("dud_range_seconds", t.dud_range_seconds);
    v.field("dud_chance", t.dud_chance);
    v.field("dud_delay_ticks", t.dud_delay_ticks);
    v.field("flame_ticks", t.flame_ticks);
    v.field("brick_burn_ticks", t.brick_burn_ticks);
    v.field("conveyor_level", t.conveyor_level);
    v.field("conveyor_speeds", t.conveyor_speeds);
    v.field("conveyor_speed", t.conveyor_speed);
    v.field("trampoline_ticks", t.trampoline_ticks);
    v.field("ai_setting_900", t.ai_setting_900);
    v.field("ai_wall_lookahead", t.ai_wall_lookahead);
    v.field("ai_brick_bomb_chance", t.ai_brick_bomb_chance);
    v.field("ai_item_search_depth", t.ai_item_search_depth);
    v.field("disease_ticks", t.disease_ticks);
    v.field("contagion_cooldown", t.contagion_cooldown);
    v.field("cure_chance", t.cure_chance);
    v.field("flag_121", t.flag_121);
    v.field("contagion_keeps", t.contagion_keeps);
    v.field("cure_on_pickup", t.cure_on_pickup);
    v.field("diseases_destroyable", t.diseases_destroyable);
    v.field("rover_turn_chance", t.rover_turn_chance);
    v.field("setting_1300", t.setting_1300);
    v.field("setting_1310", t.setting_1310);
    v.field("setting_1320", t.setting_1320);
}

namespace fields_detail {

// Flattens the table into its integers and flags, arrays element by element.
template <typename IntFn, typename FlagFn>
struct TuningFlattener {
    IntFn& int_field;
    FlagFn& flag_field;
    template <typename T>
    constexpr void field(std::string_view, T& value, Hashed = Hashed::Yes) {
        if constexpr (kIsStdArray<std::remove_const_t<T>>) {
            for (auto& element : value) field({}, element);
        } else if constexpr (std::is_same_v<std::remove_const_t<T>, bool>) {
            flag_field(value);
        } else {
            int_field(value);
        }
    }
};

}  // namespace fields_detail

// Calls int_field(std::int32_t&) for each of the 157 integers and flag_field(bool&) for
// each of the 4 flags, in declared order (the order of the binary match configuration).
template <typename TuningRef, typename IntFn, typename FlagFn>
constexpr void visit_tuning_fields(TuningRef& t, IntFn&& int_field, FlagFn&& flag_field) {
    visit_fields(t, fields_detail::TuningFlattener<IntFn, FlagFn>{int_field, flag_field});
}

inline constexpr int kTuningInts = 157;
inline constexpr int kTuningFlags = 4;

// The table covers the whole record: every member once, and with 4-byte integers and the
// flags packed together, any added member also changes the size.
static_assert(table_matches_struct<Tuning>(), "a Tuning member is missing from its table");
static_assert(sizeof(Tuning) == kTuningInts * sizeof(std::int32_t) + kTuningFlags * sizeof(bool),
              "a Tuning member is missing from its table");
static_assert([] {
    const Tuning t{};
    int ints = 0;
    int flags = 0;
    visit_tuning_fields(
        t, [&](const std::int32_t&) { ++ints; }, [&](const bool&) { ++flags; });
    return ints == kTuningInts && flags == kTuningFlags;
}());

}  // namespace zephon::sim
