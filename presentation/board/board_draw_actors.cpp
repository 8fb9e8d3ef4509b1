// The moving parts of a frame: players with their shadows, poses and held bombs, and rovers.
#include <algorithm>

#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

// A player on a trampoline rises this many pixels per tick of the jump's first half.
constexpr float kLiftPerTick = 35;
// Value ids 500, 502, 504 and 506 place the held bomb at lift stages 0 to 3.
constexpr std::int32_t kHeldBombFirstId = 500;
constexpr std::int64_t kHeldForward[4] = {12, 25, 25, 12};
constexpr std::int64_t kHeldUp[4] = {10, 20, 30, 40};
// Direction vectors of the facing codes up, down, left, right.
constexpr int kFacingDx[4] = {0, 0, -1, 1};
constexpr int kFacingDy[4] = {-1, 1, 0, 0};

}  // namespace

void BoardView::draw_players(const sim::World& world) {
    for (int p = 0; p < kSeats; ++p) {
        const sim::PlayerState& player = world.players[p];
        if (!player.living()) continue;
        const BoardPosition at = player_position(world, p);
        const float ax = at.x + 20;
        const float ay = at.y + 85;
        float lift = 0;
        if (player.trampoline < 1) {
            draw_slot(SpriteBank::kShadow, 0, ax, ay);
        } else {
            lift = kLiftPerTick *
                   static_cast<float>(std::min(world.tuning.trampoline_ticks - player.trampoline,
                                               player.trampoline));
        }
        const PoseChoice pose = select_pose(world, pose_request(world, p, at.facing));
        draw_slot(pose.slot, pose.counter, ax, ay - lift);
        if (player.holding != 0) draw_held_bomb(world, p, at.facing & 3, ax, ay - lift);
    }
}

void BoardView::draw_held_bomb(const sim::World& world, int p, int facing, float ax, float ay) {
    const sim::PlayerState& player = world.players[p];
    const int c = player.held_colour < sim::kSeats ? colour(world, player.held_colour) : 0;
    const int stage = std::clamp(hold_ticks[p] - 1, 0, 3);
    const std::int32_t id = kHeldBombFirstId + 2 * stage;
    float forward = 10, up = 40;
    if (pickup_left[p] > 0) {
        // While the pick-up pose runs the bomb rises in front of the player.
        forward = static_cast<float>(value(id, 0, kHeldForward[stage]) + 10);
        up = static_cast<float>(value(id, 1, kHeldUp[stage]));
    }
    draw_slot(SpriteBank::kBomb + c, static_cast<std::int64_t>(world.tick_count),
              ax + static_cast<float>(kFacingDx[facing]) * forward,
              ay + static_cast<float>(kFacingDy[facing]) * 10 - up);
}

void BoardView::draw_rovers(const sim::World& world) {
    for (std::size_t i = 0; i < world.rovers.size(); ++i) {
        const sim::Rover& rover = world.rovers[i];
        if (rover.alive == 0) continue;
        const BoardPosition at = interpolated(prev_rovers, i, rover.x, rover.y);
        const float ax = at.x + 20;
        const float ay = at.y + 85;
        const int slot =
            (rover.direction & 3) + (rover.kind == 1 ? SpriteBank::kRover : SpriteBank::kGhost);
        if (frame_count(slot) > 0) {
            draw_slot(slot, rover.steps, ax, ay);
            continue;
        }
        // Without artwork a plain box stands in. Its fill may be translucent, so it is
        // blended, and the renderer's blend mode is put back afterwards.
        const SDL_FRect box{ax - 12, ay - 28, 24, 24};
        SDL_BlendMode saved = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer, &saved);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        if (rover.kind == 1) {
            SDL_SetRenderDrawColor(renderer, 170, 90, 30, 255);
        } else {
            SDL_SetRenderDrawColor(renderer, 210, 225, 255, 220);
        }
        SDL_RenderFillRect(renderer, &box);
        SDL_SetRenderDrawBlendMode(renderer, saved);
        SDL_SetRenderDrawColor(renderer, 20, 20, 20, 255);
        SDL_RenderRect(renderer, &box);
    }
}

}  // namespace zephon::game
