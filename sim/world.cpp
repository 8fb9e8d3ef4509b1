// The tick order, the random generator and the win queries of a World.

#include "sim/world.h"

#include <algorithm>

#include "sim/ai/ai_context.h"
#include "sim/rules/phases.h"

namespace zephon::sim {

void World::emit(SimEventKind kind, int player, int col, int row, int data) {
    events.push_back(SimEvent{kind, static_cast<std::uint8_t>(player),
                              static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row),
                              static_cast<std::uint8_t>(data)});
}

std::uint32_t World::draw() {
    std::uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return x;
}

std::uint32_t World::random(std::uint32_t n) {
    if (n == 0) return 0;
    return draw() % n;
}

std::uint32_t World::random_mod(std::int32_t n) {
    return draw() % static_cast<std::uint32_t>(std::max<std::int32_t>(1, n));
}

void World::fixed_tick(const InputFrame& input) {
    tick(input, standard_step_list(), TickMode::Full);
}

void World::tick(const InputFrame& input, const StepList& steps, TickMode mode) {
    if (mode != TickMode::WorldOnly) {
        events.clear();
        for (int s = 0; s < kSeats; ++s) {
            const PlayerState& p = players[s];
            samples[s].fill(MovementSample{p.x, p.y, p.facing});
        }
        // Fresh per call: the computer players' maps describe this call's board only.
        AiContext ai_context(this);
        // A computer seat's entry in the frame (a dropped peer's stale prediction, a stray
        // key) must never reach it, not even the button memory of a locked player.
        for (int s = 0; s < kSeats; ++s) {
            if (!players[s].living()) continue;
            update_player(*this, s, players[s].computer ? SeatInput{} : input[s], steps,
                          ai_context);
        }
        if (mode == TickMode::PlayersOnly) return;
    }

    if (freeze > 0) --freeze;
    rovers_tick(*this);
    if (clock > 0) {
        --clock;
        if (clock == 0) emit(SimEventKind::TimeUp, kNoPlayer, kNoCell, kNoCell, 0);
    }
    if (sides_alive() > 1 || has_rovers) {
        detonate_queued(*this);
        bombs_tick(*this);
        fuse_tick(*this);
        decay_tick(*this);
        regrow_tick(*this);
        hurry_tick(*this);
    } else {
        // The round is decided: things in motion finish, but nothing new goes off.
        bombs_tick(*this);
        decay_tick(*this);
    }
    players_tick(*this);
    diseases_tick(*this);
    std::erase_if(bombs, [](const Bomb& b) { return b.active == 0; });
    for (int s = 0; s < kSeats; ++s) {
        const PlayerState& p = players[s];
        samples[s][kSubSteps - 1] = MovementSample{p.x, p.y, p.facing};
    }
    ++tick_count;
}

int World::living_players() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(),
                                          [](const PlayerState& p) { return p.living(); }));
}

int World::sides_alive() const {
    std::array<bool, kSeats> counted{};
    int sides = 0;
    for (int a = 0; a < kSeats; ++a) {
        if (!players[a].living() || counted[a]) continue;
        ++sides;
        counted[a] = true;
        if (players[a].team == 0) continue;
        for (int b = a + 1; b < kSeats; ++b) {
            if (players[b].living() && players[b].team == players[a].team) counted[b] = true;
        }
    }
    return sides;
}

int World::winner() const {
    int first = -1;
    for (int s = 0; s < kSeats; ++s) {
        if (players[s].living()) {
            first = s;
            break;
        }
    }
    if (first < 0) return -1;
    const std::uint8_t team = players[first].team;
    for (int s = first + 1; s < kSeats; ++s) {
        if (!players[s].living()) continue;
        if (team == 0 || players[s].team != team) return -1;
    }
    return first;
}

}  // namespace zephon::sim
