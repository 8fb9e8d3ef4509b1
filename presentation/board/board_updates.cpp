// The board view's per-tick updates: pose counters and effects from the tick's events, the
// walk cycle, the cornered animation, the hold state and the sparkle spawn. No SDL here.
#include <algorithm>

#include "presentation/asset_store.h"
#include "presentation/board/board_view.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

using sim::SimEventKind;

// How long the hurry sign shows after the Hurry event, in ticks (4 seconds).
constexpr std::int64_t kHurryTicks = 80;
// The longest the held bomb's lift counts, in ticks.
constexpr std::int32_t kHoldTicksMax = 4;
// Value ids: seconds from the round's start during which sparkles start.
constexpr std::int32_t kSparkleSecondsId = 1010;

struct Screen {
    float x, y;
};
// The anchor point of a World position: board origin plus the position in pixels, 17 down.
Screen anchor_of(const sim::PlayerState& player) {
    // Positions are in hundredths of a pixel: x 4200 gives 42 + 20 = 62.
    return {static_cast<float>(player.x / 100 + 20), static_cast<float>(player.y / 100 + 85)};
}

}  // namespace

// The pose counters count down once per tick, and only when new_tick is set, so drawing the same
// tick again does not shorten them.
void BoardView::apply_events(const sim::World& world, bool new_tick) {
    if (new_tick) {
        for (auto* counters : {&kick_left, &punch_left, &pickup_left}) {
            for (std::int32_t& left : *counters) {
                if (left > 0) --left;
            }
        }
    }
    const std::uint64_t tick = world.tick_count;
    for (const sim::SimEvent& event : world.events) {
        // The Hurry event names no player (255), so it is taken before the seat filter of
        // the per-player kinds; otherwise the sign would never show.
        if (event.kind == SimEventKind::Hurry) {
            hurry_until = static_cast<std::int64_t>(tick) + kHurryTicks;
            continue;
        }
        // The player byte is read as signed, so 255 becomes -1 and is rejected along with any
        // other seat outside 0 to kSeats - 1.
        const int p = static_cast<std::int8_t>(event.player);
        if (p < 0 || p >= kSeats) continue;
        // Four pose slots per colour, one per facing: colour 2 with facing 1 is pose 9.
        const int pose = 4 * colour(world, p) + (world.players[p].facing & 3);
        switch (event.kind) {
        // Each action sets its own counter to the length of its pose and zeroes the other two, so
        // only the latest action's pose runs.
        case SimEventKind::BombKicked:
            kick_left[p] = frame_count(SpriteBank::kKick + pose);
            punch_left[p] = pickup_left[p] = 0;
            break;
        case SimEventKind::BombPunched:
            punch_left[p] = frame_count(SpriteBank::kPunch + pose);
            kick_left[p] = pickup_left[p] = 0;
            break;
        case SimEventKind::BombGrabbed:
            pickup_left[p] = frame_count(SpriteBank::kPickup + pose);
            kick_left[p] = punch_left[p] = 0;
            break;
        case SimEventKind::PlayerDied: {
            if (assets == nullptr) break;
            const int d = colour(world, p);
            const std::vector<FrameList>& list = assets->death_animations(d);
            if (list.empty()) break;
            const Screen at = anchor_of(world.players[p]);
            // The variant mixes tick and seat so that players dying on the same tick can differ.
            // Example: tick 100 and seat 2 give 114 % 24 = 18, which a list of five turns into 3.
            const std::uint64_t animation = ((tick + 7u * static_cast<unsigned>(p)) % 24) %
                                            static_cast<std::uint64_t>(list.size());
            death_effects.push_back({animation, d, at.x, at.y, tick});
            break;
        }
        default: break;
        }
    }
}

void BoardView::update_players(const sim::World& world) {
    const auto tick = static_cast<std::int64_t>(world.tick_count);
    // Outside native mode everything runs once per tick; in native mode the footstep pass below
    // repeats on each call.
    if (!native && tick == players_updated_tick) return;

    // A player's footsteps of one tick count once: the loudness of the last one.
    std::array<std::int32_t, kSeats> step{};
    // step starts at zero for every seat, so a seat without a footstep this tick is not walking.
    for (const sim::SimEvent& event : world.events) {
        if (event.kind == SimEventKind::Footstep && event.player < kSeats)
            step[event.player] = event.data;
    }
    for (int p = 0; p < kSeats; ++p) {
        walking[p] = world.players[p].living() && step[p] > 0;
        // walk_phase grows by the step's loudness, so louder steps move the walk cycle faster.
        if (walking[p]) walk_phase[p] += step[p];
    }
    if (tick == players_updated_tick) return;

    for (int p = 0; p < kSeats; ++p) {
        const sim::PlayerState& player = world.players[p];
        // No movement is reported on the first update after a reset, when players_updated_tick is
        // -1 and last_x and last_y are stale.
        const bool moved = players_updated_tick != -1 && player.living() &&
                           (player.x != last_x[p] || player.y != last_y[p]);
        last_x[p] = player.x;
        last_y[p] = player.y;
        update_cornered(world, p, moved);
        if (player.living() && player.holding != 0) {
            // hold_ticks is 0 on the first held tick, then climbs by one per tick up to
            // kHoldTicksMax.
            hold_ticks[p] = was_holding[p] ? std::min(hold_ticks[p] + 1, kHoldTicksMax) : 0;
            anim_clock[p] = 0;
            was_holding[p] = 1;
        } else {
            // The idle clock restarts on the tick after a release, then adds the footstep
            // loudness, or 9 on a silent tick.
            anim_clock[p] = was_holding[p] ? 0 : anim_clock[p] + (step[p] > 0 ? step[p] : 9);
            was_holding[p] = 0;
        }
    }
    spawn_sparkles(world);
    players_updated_tick = tick;
}

void BoardView::update_cornered(const sim::World& world, int p, bool moved) {
    const sim::PlayerState& player = world.players[p];
    auto stop = [&] {
        cornered[p] = 0;
        cornered_frame[p] = 0;
    };
    // Dead or moving players are never cornered; stop clears both the flag and the frame.
    if (!player.living() || moved) return stop();

    const int col = sim::column_of(player.x);
    const int row = sim::row_of(player.y);
    // A neighbour blocks when it is off the board, a brick, solid, burning, or holds a resting
    // bomb.
    auto blocked = [&](int c, int r) {
        if (!sim::in_board(c, r)) return true;
        const int cell = sim::cell_index(c, r);
        if (world.tiles[cell] == sim::kTileBrick || world.tiles[cell] == sim::kTileSolid ||
            world.burn_timer[cell] != 0)
            return true;
        return std::any_of(world.bombs.begin(), world.bombs.end(), [&](const sim::Bomb& b) {
            return b.resting() && sim::column_of(b.x) == c && sim::row_of(b.y) == r;
        });
    };
    constexpr int kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& n : kNeighbours) {
        // One open side is enough to end the cornered state.
        if (!blocked(col + n[0], row + n[1])) return stop();
    }

    // On the first cornered tick, one of 13 animations is picked, starting at frame 0.
    if (!cornered[p]) {
        cornered_choice[p] = static_cast<std::int32_t>(draw_below(cornered_seed, 13));
        cornered_frame[p] = 0;
        cornered[p] = 1;
        return;
    }
    cornered_frame[p] += 1;
    // There are thirteen slots per colour. When the chosen animation has played out, or has no
    // frames, a new one is drawn.
    const int n = frame_count(SpriteBank::kCornered + 13 * colour(world, p) + cornered_choice[p]);
    if (n > 0 && cornered_frame[p] < n) return;
    cornered_choice[p] = static_cast<std::int32_t>(draw_below(cornered_seed, 13));
    cornered_frame[p] = 0;
}

void BoardView::spawn_sparkles(const sim::World& world) {
    // A negative highlight turns sparkles off.
    if (highlight < 0) return;
    // Sparkles start only during the first duration seconds of the round, counted at 20 ticks a
    // second; a duration of 0 means no limit.
    const std::int64_t duration = value(kSparkleSecondsId, 0, 5);
    if (duration != 0 && static_cast<std::int64_t>(world.tick_count / 20) >= duration) return;
    for (int p = 0; p < kSeats; ++p) {
        const sim::PlayerState& player = world.players[p];
        if (!player.living()) continue;
        // In team play, highlight picks a team, one less than its team number; otherwise it picks
        // a seat.
        const bool matches = teams_in_play ? player.team == highlight + 1 : p == highlight;
        if (!matches) continue;
        auto free = std::find_if(sparkles.begin(), sparkles.end(),
                                 [](const Sparkle& s) { return !s.active; });
        if (free == sparkles.end()) continue;
        // Roughly one tick in six, per player, spawns nothing.
        if (draw_below(sparkle_seed, 6) == 0) continue;
        const Screen at = anchor_of(player);
        free->active = true;
        free->frame = 0;
        // The sparkle lands in a 40 by 50 pixel box that starts 20 pixels left of and 48 pixels
        // above the player's anchor.
        free->x = at.x - 20 + static_cast<float>(draw_below(sparkle_seed, 40));
        free->y = at.y - 48 + static_cast<float>(draw_below(sparkle_seed, 50));
    }
}

}  // namespace zephon::game
