#include "sim/rule_bounds.h"

#include <algorithm>

namespace zephon::sim {

Tuning bounded_tuning(const Tuning& in) {
    Tuning t = in;
    visit_tuning_fields(
        t, [](std::int32_t& v) { v = bound(v, kRuleValueLimit); }, [](bool&) {});
    for (std::int32_t* speed : {&t.base_speed, &t.speed_per_skate, &t.speed_per_handicap,
                                &t.kick_speed, &t.flight_speed}) {
        *speed = bound(*speed, kSpeedLimit);
    }
    for (std::int32_t& speed : t.conveyor_speeds) speed = bound(speed, kSpeedLimit);
    for (std::int32_t& count : t.board_count) count = bound(count, kBoardCountLimit);
    for (std::int32_t& amount : t.start_amount) amount = std::max(amount, kStartAmountFloor);
    t.head_hit_items_min = bound(t.head_hit_items_min, kHeadHitItemsLimit);
    t.head_hit_items_range = bound(t.head_hit_items_range, kHeadHitItemsLimit);
    // Every reader clamps the stage before indexing; storing it clamped keeps a reader
    // that forgets from walking off the per-stage tables.
    t.stage = std::clamp(t.stage, 0, kStages - 1);
    return t;
}

}  // namespace zephon::sim
