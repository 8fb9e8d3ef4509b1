#pragma once
// Turns the events of each simulation tick into sound requests. Every random choice here
// draws from the sound sink, never from the world, so sound can never change a match.
// No SDL here.
#include <array>
#include <cstdint>
#include <vector>

#include "sim/world.h"

namespace zephon::game {

class SoundSink;

struct DelayedSound {
    std::uint64_t tick;
    std::int32_t group;
};

class SoundEventMapper {
public:
    explicit SoundEventMapper(SoundSink* sink) : sink_(sink) {}

    // After every tick, with the world after that tick.
    void update(const sim::World& world);
    // At every round start: no delayed sounds, no pick-ups counted, no wall sound chosen.
    void reset();

    const std::vector<DelayedSound>& delayed() const { return delayed_; }

private:
    void bomb_placed(const sim::World& world, const sim::SimEvent& event);
    void powerup_picked(const sim::SimEvent& event);
    void player_died(const sim::World& world, const sim::SimEvent& event);
    void wall_closed(std::uint64_t tick);

    SoundSink* sink_;
    std::vector<DelayedSound> delayed_;
    std::array<std::int32_t, sim::kSeats> pickups_{};
    std::int32_t wall_sound_ = -1;
};

}  // namespace zephon::game
