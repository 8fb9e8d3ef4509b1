// Setting ids of the value table and of scheme overrides, each naming one Tuning field.

#include "sim/tuning.h"

namespace zephon::sim {
namespace {

// Binds one id to one 32-bit field; a match stores the value unchanged.
struct ScalarSetting {
    int id;
    std::int32_t Tuning::*field;
};

// Binds one id to one flag field; any nonzero value stores true, zero stores false.
struct FlagSetting {
    int id;
    bool Tuning::*field;
};

// Covers the inclusive id range first..last, and id - first is the element index. Each range width
// matches its array: 50..62 is 13 ids for the 13 powerup kinds, and 340..350 is 11 ids for the 11
// stages.
struct ArraySetting {
    int first;
    int last;
    std::int32_t* (*element)(Tuning&, int);
};

// std::array operator[] does no range check, so the index stays in bounds only because of the
// owning ArraySetting's first..last.
template <auto Member>
std::int32_t* element_of(Tuning& t, int i) {
    return &(t.*Member)[static_cast<std::size_t>(i)];
}

// Searched in order, and the first equal id wins. No id here is repeated or falls inside an array
// or tint range.
constexpr ScalarSetting kScalars[] = {
    {10, &Tuning::flame_ticks},
    {20, &Tuning::brick_burn_ticks},
    {27, &Tuning::enclosement_depth},
    {30, &Tuning::start_freeze_ticks},
    {41, &Tuning::fuse_ticks},
    {42, &Tuning::base_speed},
    {46, &Tuning::stomped_bombs_detonate},
    {90, &Tuning::speed_per_skate},
    {91, &Tuning::speed_per_handicap},
    {95, &Tuning::death_sound_chance},
    {100, &Tuning::round_seconds},
    {101, &Tuning::hurry_seconds},
    {102, &Tuning::late_item_seconds},
    {125, &Tuning::cure_chance},
    {129, &Tuning::contagion_cooldown},
    {189, &Tuning::conveyor_level},
    {300, &Tuning::kick_speed},
    {301, &Tuning::flight_speed},
    {320, &Tuning::dud_min_seconds},
    {321, &Tuning::dud_range_seconds},
    {322, &Tuning::dud_chance},
    {323, &Tuning::dud_delay_ticks},
    {650, &Tuning::full_load_sound_chance},
    {651, &Tuning::full_load_sound_min},
    {660, &Tuning::throw_arc},
    {661, &Tuning::bounce_arc},
    {665, &Tuning::grab_lock_ticks},
    {667, &Tuning::jelly_turn_chance},
    {670, &Tuning::head_hit_items_min},
    {671, &Tuning::head_hit_items_range},
    {680, &Tuning::trampoline_ticks},
    {695, &Tuning::regrow_distance},
    {900, &Tuning::ai_setting_900},
    {910, &Tuning::ai_wall_lookahead},
    {915, &Tuning::ai_brick_bomb_chance},
    {920, &Tuning::ai_item_search_depth},
    {1200, &Tuning::rover_turn_chance},
    {1300, &Tuning::setting_1300},
    {1310, &Tuning::setting_1310},
    {1320, &Tuning::setting_1320},
};

constexpr FlagSetting kFlags[] = {
    {120, &Tuning::diseases_destroyable},
    {121, &Tuning::flag_121},
    {123, &Tuning::contagion_keeps},
    {124, &Tuning::cure_on_pickup},
};

constexpr ArraySetting kArrays[] = {
    {50, 62, &element_of<&Tuning::start_amount>},
    {130, 138, &element_of<&Tuning::disease_ticks>},
    {190, 192, &element_of<&Tuning::conveyor_speeds>},
    {340, 350, &element_of<&Tuning::regrow_seconds>},
    {400, 412, &element_of<&Tuning::board_count>},
    {450, 460, &element_of<&Tuning::control_delay>},
    {550, 562, &element_of<&Tuning::max_amount>},
    {1150, 1160, &element_of<&Tuning::stage_enabled>},
};

// Player tints come in groups of five ids per colour: red, green, blue, then two ids
// that the value table carries but that select nothing (accepted, nothing stored).
constexpr int kTintFirst = 200;
// 200..249 is 50 ids, ten groups of five, one group for each of the 10 player_tint rows.
constexpr int kTintLast = 249;

}  // namespace

// Tries scalars, then flags, then array ranges, then tints. The id sets don't overlap, so this
// order never changes which field is written.
bool apply_tuning_setting(Tuning& tuning, int id, int value) {
    for (const ScalarSetting& s : kScalars) {
        if (s.id == id) {
            tuning.*s.field = value;
            return true;
        }
    }
    for (const FlagSetting& f : kFlags) {
        if (f.id == id) {
            // For example, a value of 2 or -1 stores true.
            tuning.*f.field = value != 0;
            return true;
        }
    }
    for (const ArraySetting& a : kArrays) {
        if (id >= a.first && id <= a.last) {
            *a.element(tuning, id - a.first) = value;
            return true;
        }
    }
    if (id >= kTintFirst && id <= kTintLast) {
        // For example, id 212 gives group 2 and component 2, so it writes player_tint[2][2]. Id
        // 213 gives component 3, which stores nothing but still returns true.
        const int group = (id - kTintFirst) / 5;
        const int component = (id - kTintFirst) % 5;
        if (component < 3)
            tuning
                .player_tint[static_cast<std::size_t>(group)][static_cast<std::size_t>(component)] =
                value;
        return true;
    }
    // An unknown id writes nothing, so the record stays exactly as it was.
    return false;
}

}  // namespace zephon::sim
