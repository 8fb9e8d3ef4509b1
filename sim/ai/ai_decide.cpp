// A computer player's input for one movement sub-step: the decision chain.

#include "sim/ai/ai_maps.h"
#include "sim/ai/ai_rules.h"
#include "sim/rules/phases.h"

namespace zephon::sim {

void ai_decide(AiContext& ai, int seat, SeatInput& input, int substep_ms) {
    ai.substep_ms = substep_ms;
    ai_build_maps(ai);
    World& w = *ai.world;
    // A computer seat plays on its own: whatever the tick's input frame holds for it
    // (a stale prediction of a dropped peer, say) must not press its buttons.
    input = SeatInput{};
    w.draw();
    using Rule = bool (*)(AiContext&, int, SeatInput&);
    static constexpr Rule kChain[] = {ai_rule_grab,       ai_rule_punch,      ai_rule_escape,
                                      ai_rule_bomb_brick, ai_rule_bomb_enemy, ai_rule_item,
                                      ai_rule_chase,      ai_rule_wander};
    bool acted = false;
    for (const Rule rule : kChain) {
        if (rule(ai, seat, input)) {
            acted = true;
            break;
        }
    }
    if (!acted) ai_steer(input, -1);
    w.draw();
}

}  // namespace zephon::sim
