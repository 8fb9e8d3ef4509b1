#pragma once
// The fixed table of drawable sequences. Drawing code addresses sprites by slot
// number only; the bank looks every sequence up by name once, after the asset
// store's sets are (re)built, so that a frame never has to be searched for
// while a frame is drawn.
#include <array>
#include <vector>

#include "presentation/sprite_frame.h"

namespace zephon::game {

class AssetStore;

class SpriteBank {
public:
    static constexpr int kSlotCount = 590;

    // First slot of each group; colour c, facing f (0 up, 1 down, 2 left, 3
    // right), direction d (0 up, 1 right, 2 down, 3 left) and power-up kind k are
    // added as the groups' strides say.
    static constexpr int kStageBrick = 0;
    static constexpr int kStageSolid = 1;
    static constexpr int kBurningBrick = 2;
    static constexpr int kBomb = 3;          // + c
    static constexpr int kDudBomb = 13;      // + c
    static constexpr int kTriggerBomb = 23;  // + c
    static constexpr int kJellyBomb = 33;    // + c
    static constexpr int kPowerup = 43;      // + k, k = 0..12
    static constexpr int kClog = 56;
    static constexpr int kFlame = 57;       // + 9c + piece (0 the centre)
    static constexpr int kStand = 147;      // + 4c + f
    static constexpr int kWalk = 187;       // + 4c + f
    static constexpr int kSpin = 227;       // + c
    static constexpr int kKick = 237;       // + 4c + f
    static constexpr int kPunch = 277;      // + 4c + f
    static constexpr int kWalkBomb = 317;   // + 4c + f
    static constexpr int kStandBomb = 357;  // + 4c + f
    static constexpr int kPickup = 397;     // + 4c + f
    static constexpr int kCornered = 437;   // + 13c + k, k = 0..12
    static constexpr int kShadow = 567;
    static constexpr int kClockDigits = 568;
    static constexpr int kInfinity = 569;
    static constexpr int kHurry = 570;
    static constexpr int kDeadCross = 571;
    static constexpr int kConveyor = 572;  // + d
    static constexpr int kArrow = 576;     // + d
    static constexpr int kWarp = 580;
    static constexpr int kTrampoline = 581;
    static constexpr int kGhost = 582;  // + d
    static constexpr int kRover = 586;  // + d

    // Binds every slot but the three stage slots from the store's current sets.
    // Run again after every rebuild of those sets: the lists point at textures
    // the sets own.
    void bind(const AssetStore& store);

    // Binds the three stage slots from the stage the store has loaded.
    void bind_stage(const AssetStore& store, int stage);

    std::array<FrameList, kSlotCount> slots;
};

}  // namespace zephon::game
