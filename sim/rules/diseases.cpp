// Diseases: catching, curing, the shared timer and contagion between players.

#include "sim/rules/diseases.h"

#include <algorithm>
#include <cstdlib>

#include "sim/rules/phases.h"

namespace zephon::sim {

namespace {

// Contact distance in pixels: a player catches a disease within this box around a sick one.
constexpr std::int64_t kContactPixelsX = 30;
constexpr std::int64_t kContactPixelsY = 26;
// The cool-down drops by one tick's nine movement sub-steps.
constexpr std::int32_t kCooldownPerTick = 9;

void cure(PlayerState& p) {
    p.diseases.fill(0);
    p.disease_ticks = 0;
}

bool in_contact(const PlayerState& a, const PlayerState& b) {
    // Distances are compared in pixels, and both axes must be within the box.
    const std::int64_t dx = std::llabs(std::int64_t{a.x} - b.x) / kPixel;
    const std::int64_t dy = std::llabs(std::int64_t{a.y} - b.y) / kPixel;
    return dx <= kContactPixelsX && dy <= kContactPixelsY;
}

// Swaps positions with one other living seat chosen by a single draw; with no candidate nothing
// changes and no draw is taken.
void swap_places(World& w, int seat) {
    int candidates[kSeats];
    int count = 0;
    for (int other = 0; other < kSeats; ++other) {
        if (other != seat && w.players[other].living()) candidates[count++] = other;
    }
    if (count == 0) return;
    PlayerState& a = w.players[seat];
    PlayerState& b = w.players[candidates[w.draw() % static_cast<std::uint32_t>(count)]];
    std::swap(a.x, b.x);
    std::swap(a.y, b.y);
}

// Each living, sick giver whose cool-down has run out passes its whole disease set and remaining
// ticks to every healthy living player in contact. A taker gets a fresh cool-down, so within the
// same pass it cannot pass the diseases on while the cool-down is positive. Without
// contagion_keeps the giver is cured after its first taker.
void pass_on_diseases(World& w) {
    for (int giver = 0; giver < kSeats; ++giver) {
        PlayerState& g = w.players[giver];
        if (!g.living() || g.disease_ticks <= 0 || g.contagion_wait > 0) continue;
        for (int taker = 0; taker < kSeats; ++taker) {
            PlayerState& t = w.players[taker];
            if (taker == giver || !t.living() || t.disease_ticks > 0 || !in_contact(g, t)) continue;
            t.diseases = g.diseases;
            t.disease_ticks = g.disease_ticks;
            t.contagion_wait = w.tuning.contagion_cooldown;
            if (!w.tuning.contagion_keeps) {
                cure(g);
                break;
            }
        }
    }
}

}  // namespace

// Each draw picks a disease; only the first emits the event, and a repeated disease only restarts
// the shared timer.
void infect(World& w, int seat, int count) {
    for (int i = 0; i < count; ++i) {
        const int disease = static_cast<int>(w.draw() % kDiseaseKinds);
        infect_one(w, seat, disease, i == 0);
    }
}

void infect_one(World& w, int seat, int disease, bool emit) {
    if (seat < 0 || seat >= kSeats || disease < 0 || disease >= kDiseaseKinds) return;
    if (emit) w.emit(SimEventKind::Infected, seat, kNoCell, kNoCell, disease);
    // Swap acts at once and is never stored.
    if (disease == static_cast<int>(DiseaseKind::Swap)) {
        swap_places(w, seat);
        return;
    }
    PlayerState& p = w.players[seat];
    p.diseases[disease] = 1;
    // The single timer covers every disease held, so catching one resets the remaining time for
    // all.
    p.disease_ticks = w.tuning.disease_ticks[disease];
    p.contagion_wait = w.tuning.contagion_cooldown;
}

void cure_on_pickup(World& w, int seat) {
    if (seat < 0 || seat >= kSeats) return;
    PlayerState& p = w.players[seat];
    if (p.disease_ticks < 1 || !w.tuning.cure_on_pickup || w.tuning.cure_chance < 1) return;
    // No draw is taken when the player is healthy or curing is off; otherwise the cure chance is 1
    // in cure_chance.
    if (w.draw() % static_cast<std::uint32_t>(w.tuning.cure_chance) == 0) cure(p);
}

void diseases_tick(World& w) {
    for (PlayerState& p : w.players) {
        if (!p.living()) continue;
        if (p.contagion_wait > 0)
            p.contagion_wait = std::max(0, p.contagion_wait - kCooldownPerTick);
        if (p.disease_ticks > 0 && --p.disease_ticks == 0) p.diseases.fill(0);
    }
    pass_on_diseases(w);
}

}  // namespace zephon::sim
