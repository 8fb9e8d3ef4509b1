#pragma once
// The rules record of a match: every number the simulation consults that is not part of
// the board. Field order is part of the binary match configuration; do not reorder.

#include <array>
#include <cstdint>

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
    std::int32_t ai_setting_900 = 1;
    std::int32_t ai_wall_lookahead = 15;
    std::int32_t ai_brick_bomb_chance = 5;
    std::int32_t ai_item_search_depth = 4;
    std::array<std::int32_t, kDiseaseKinds> disease_ticks{300, 300, 300, 300, 300,
                                                          300, 300, 300, 300};
    std::int32_t contagion_cooldown = 10;
    std::int32_t cure_chance = 10;
    bool flag_121 = true;
    bool contagion_keeps = true;
    bool cure_on_pickup = true;
    bool diseases_destroyable = true;
    std::int32_t rover_turn_chance = 3;
    std::int32_t setting_1300 = 250;
    std::int32_t setting_1310 = 15;
    std::int32_t setting_1320 = 25;

    bool operator==(const Tuning&) const = default;
};

// Stores value into the field that the numeric setting id selects (value table and scheme
// overrides). Returns false, changing nothing, for an id that selects no field.
bool apply_tuning_setting(Tuning& tuning, int id, int value);

// Calls int_field(std::int32_t&) for each of the 157 integers and flag_field(bool&) for
// each of the 4 flags, in declared order (the order of the binary match configuration).
template <typename TuningRef, typename IntFn, typename FlagFn>
void visit_tuning_fields(TuningRef& t, IntFn&& int_field, FlagFn&& flag_field) {
    auto each = [&](auto& arr) {
        for (auto& v : arr) int_field(v);
    };
    int_field(t.start_freeze_ticks);
    int_field(t.fuse_ticks);
    int_field(t.base_speed);
    int_field(t.speed_per_skate);
    int_field(t.speed_per_handicap);
    int_field(t.kick_speed);
    int_field(t.flight_speed);
    int_field(t.round_seconds);
    int_field(t.death_sound_chance);
    int_field(t.hurry_seconds);
    int_field(t.late_item_seconds);
    int_field(t.enclosement_depth);
    int_field(t.stomped_bombs_detonate);
    each(t.start_amount);
    each(t.max_amount);
    each(t.board_count);
    for (auto& tint : t.player_tint) each(tint);
    each(t.stage_enabled);
    int_field(t.stage);
    each(t.regrow_seconds);
    int_field(t.regrow_distance);
    each(t.control_delay);
    int_field(t.grab_lock_ticks);
    int_field(t.head_hit_items_min);
    int_field(t.head_hit_items_range);
    int_field(t.head_hit_stun_ticks);
    int_field(t.throw_arc);
    int_field(t.bounce_arc);
    int_field(t.full_load_sound_min);
    int_field(t.full_load_sound_chance);
    int_field(t.jelly_turn_chance);
    int_field(t.dud_min_seconds);
    int_field(t.dud_range_seconds);
    int_field(t.dud_chance);
    int_field(t.dud_delay_ticks);
    int_field(t.flame_ticks);
    int_field(t.brick_burn_ticks);
    int_field(t.conveyor_level);
    each(t.conveyor_speeds);
    int_field(t.conveyor_speed);
    int_field(t.trampoline_ticks);
    int_field(t.ai_setting_900);
    int_field(t.ai_wall_lookahead);
    int_field(t.ai_brick_bomb_chance);
    int_field(t.ai_item_search_depth);
    each(t.disease_ticks);
    int_field(t.contagion_cooldown);
    int_field(t.cure_chance);
    flag_field(t.flag_121);
    flag_field(t.contagion_keeps);
    flag_field(t.cure_on_pickup);
    flag_field(t.diseases_destroyable);
    int_field(t.rover_turn_chance);
    int_field(t.setting_1300);
    int_field(t.setting_1310);
    int_field(t.setting_1320);
}

}  // namespace zephon::sim
