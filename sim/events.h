#pragma once
// What a tick reports to the outside (sounds, effects, the network's confirmed events):
// five bytes per event, so a tick's list is cheap to keep and compare.

#include <cstdint>

#include "sim/board.h"

namespace zephon::sim {

enum class SimEventKind : std::uint8_t {
    BombPlaced = 0,
    BombKicked = 1,
    Explosion = 2,
    BrickDestroyed = 3,
    PowerupRevealed = 4,
    PowerupPicked = 5,
    PowerupBurned = 6,
    PlayerDied = 7,
    TimeUp = 8,
    Hurry = 9,
    WallClosed = 10,
    BombPunched = 11,
    BombBounced = 12,
    BombGrabbed = 13,
    BombThrown = 14,
    HeadHit = 15,
    Infected = 16,
    BombStopped = 17,
    JellyBounced = 18,
    TrampolineBounce = 19,
    WarpUsed = 20,
    RoverSpawned = 21,
    RoverDied = 22,
    RoverKilledPlayer = 23,
    TileRegrew = 24,
    Footstep = 25,
    DropRefused = 26,
};

// Five bytes: what happened, who (kNoPlayer: nobody), where (kNoCell: nowhere) and one
// datum.
struct SimEvent {
    SimEventKind kind = SimEventKind::BombPlaced;
    std::uint8_t player = kNoPlayer;
    std::uint8_t col = kNoCell;
    std::uint8_t row = kNoCell;
    std::uint8_t data = 0;
    bool operator==(const SimEvent&) const = default;
};
static_assert(sizeof(SimEvent) == 5);

}  // namespace zephon::sim
