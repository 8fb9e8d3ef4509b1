#pragma once
// Checks that must hold after every full tick (World::fixed_tick, or the world ticks of
// Simulation::advance), whatever the rules did. A players-only step may leave a grabbed
// bomb's inactive record in the list until the next world tick, so do not check after
// one. Run them after each tick of a scripted test:
//   for (const InputFrame& f : script.frames()) { w.fixed_tick(f); EXPECT_INVARIANTS(w); }

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "sim/world.h"

namespace zephon::sim::test {

// One line per broken invariant; empty when all hold.
std::vector<std::string> broken_invariants(const World& w);

// Ticks the world through the frames, checking the invariants after each tick; returns
// the events of every tick, in order.
std::vector<SimEvent> run_frames(World& w, const std::vector<InputFrame>& frames);

}  // namespace zephon::sim::test

#define EXPECT_INVARIANTS(world) \
    EXPECT_THAT(::zephon::sim::test::broken_invariants(world), ::testing::IsEmpty())
