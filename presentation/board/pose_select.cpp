// The pose machine of a player: what the player is doing this frame, and the first pose of
// those that the artwork actually has.
#include <algorithm>

#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

// Value id of the tick from which team colours replace seat colours (40 when absent).
constexpr std::int32_t kTeamColourDelayId = 32;
// Attempts of the pose machine: enough for every flag to be cleared once.
constexpr int kPoseAttempts = 8;
// Walk-cycle divisors: footstep loudness per frame in the fixed and the native cadence.
constexpr std::uint32_t kWalkDivisor = 3;
constexpr std::uint32_t kNativeWalkDivisor = 48;

}  // namespace

PoseRequest BoardView::pose_request(const sim::World& world, int p, int facing) {
    const sim::PlayerState& player = world.players[p];
    PoseRequest r;
    r.walking = walking[p] != 0;
    r.holding = player.holding != 0;
    r.kicking = kick_left[p] > 0;
    r.punching = punch_left[p] > 0;
    r.picking_up = pickup_left[p] > 0;
    r.cornered = cornered[p] != 0;
    r.warping = player.warp > 0;
    r.seat = p;
    r.facing = facing & 3;
    if ((player.disease_ticks & 8) != 0) {
        // A sick player flickers through random colours, a new one every frame.
        r.colour = static_cast<int>(draw_below(flicker_seed, 10));
    } else if (static_cast<std::int64_t>(world.tick_count) >= value(kTeamColourDelayId, 0, 40) &&
               player.team != 0) {
        r.colour = player.team == 2 ? 2 : 0;
    } else {
        r.colour = p;
    }
    const auto phase = static_cast<std::uint32_t>(walk_phase[p]);
    r.walk_frame = r.walking ? phase / (native ? kNativeWalkDivisor : kWalkDivisor) : 0;
    r.clock_frame = anim_clock[p] / 3;
    return r;
}

PoseChoice BoardView::select_pose(const sim::World& world, PoseRequest r) const {
    const sim::PlayerState& player = world.players[r.seat];
    const int c = r.colour;
    const int f = r.facing;
    auto has_frames = [&](int slot) { return frame_count(slot) > 0; };

    for (int attempt = 0; attempt < kPoseAttempts; ++attempt) {
        if (r.warping) {
            const int slot = SpriteBank::kSpin + c;
            if (has_frames(slot)) return {slot, 18 - player.warp};
            r.warping = false;
        } else if (r.kicking) {
            const int slot = SpriteBank::kKick + 4 * c + f;
            if (has_frames(slot)) return {slot, frame_count(slot) - kick_left[r.seat]};
            r.kicking = false;
        } else if (r.punching) {
            const int slot = SpriteBank::kPunch + 4 * c + f;
            if (has_frames(slot)) return {slot, frame_count(slot) - punch_left[r.seat]};
            r.punching = false;
        } else if (r.picking_up) {
            const int slot = SpriteBank::kPickup + 4 * c + f;
            if (has_frames(slot)) return {slot, r.clock_frame};
            r.picking_up = false;
        } else if (r.cornered) {
            const int slot = SpriteBank::kCornered + 13 * c + cornered_choice[r.seat];
            if (has_frames(slot)) return {slot, cornered_frame[r.seat]};
            r.cornered = false;
        } else if (r.holding) {
            const int slot =
                (r.walking ? SpriteBank::kWalkBomb : SpriteBank::kStandBomb) + 4 * c + f;
            if (has_frames(slot)) return {slot, r.clock_frame};
            r.holding = false;
        } else {
            break;
        }
    }
    if (r.walking) return {SpriteBank::kWalk + 4 * c + f, r.walk_frame};
    int standing = f;
    if (player.stun > 0) {
        // A stunned player spins on the spot: up, right, down, left.
        constexpr int kSpin[4] = {0, 3, 1, 2};
        standing = kSpin[std::max(0, world.tuning.head_hit_stun_ticks - player.stun) & 3];
    }
    return {SpriteBank::kStand + 4 * c + standing, r.walk_frame};
}

}  // namespace zephon::game
