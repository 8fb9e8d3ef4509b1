#pragma once
// The decision chain of a computer player: the eight rules ai_decide runs in order (the
// first that acts ends the chain) and the input operations they use. Each rule returns
// true when it acted. They read the maps of the context, keep their pursuits in the
// seat's AiMemory and draw only from the World's generator.

#include "sim/ai/ai_context.h"
#include "sim/world.h"

namespace zephon::sim {

// Input operations. Clearing a remembered button state makes the next press a new press.
void ai_press_bomb(World& w, int seat, SeatInput& input);
void ai_release_bomb(World& w, int seat, SeatInput& input);
void ai_press_special(World& w, int seat, SeatInput& input);
void ai_hold_special(SeatInput& input);
// Clears the four directions, then sets the one given (none for a negative direction).
void ai_steer(SeatInput& input, int direction);

bool ai_rule_grab(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_punch(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_escape(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_bomb_brick(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_bomb_enemy(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_item(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_chase(AiContext& ai, int seat, SeatInput& input);
bool ai_rule_wander(AiContext& ai, int seat, SeatInput& input);

}  // namespace zephon::sim
