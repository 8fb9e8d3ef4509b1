#pragma once
// The in-match renderer. The simulation knows nothing of pictures; the board view keeps what
// drawing needs beyond the World: the previous tick's positions (to draw between ticks), the
// movement samples of the last tick, per-player animation state the rules do not have, the
// death effects, the hurry sign and the start-of-round sparkles, with random generators of
// its own so that drawing never disturbs the simulation.
//
// Runners call apply_events, sync and update_players once per simulation step, in that
// order, and draw_frame once per displayed frame. Everything but draw_frame and draw_sprite
// is free of SDL calls.
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "presentation/sprite_frame.h"
#include "sim/world.h"

namespace zephon::game {

class AssetStore;
class SpriteBank;
struct ValueTable;

// One death animation being played where a player died.
struct DeathEffect {
    std::uint64_t animation = 0;  // index into the colour's death animations, modulo their count
    std::int32_t colour = 0;
    float x = 0;  // screen position of the anchor
    float y = 0;
    std::uint64_t start_tick = 0;
};

// What the pose machine is asked to show for one player in one frame.
struct PoseRequest {
    bool walking = false;
    bool holding = false;
    bool kicking = false;
    bool punching = false;
    bool picking_up = false;
    bool cornered = false;
    bool warping = false;
    int seat = 0;
    int facing = 0;  // facing code: 0 up, 1 down, 2 left, 3 right
    int colour = 0;
    std::uint32_t walk_frame = 0;
    std::int32_t clock_frame = 0;
};

// The pose chosen: a sprite slot and the frame counter within it (taken modulo the slot's
// frame count when drawn, so it may be negative).
struct PoseChoice {
    int slot = 0;
    std::int64_t counter = 0;
};

// The colour a sprite is modulated with; white leaves it as it is.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255;
};

// A position on the board in pixels relative to the board origin, with a facing code.
struct BoardPosition {
    float x = 0;
    float y = 0;
    int facing = 1;
};

class BoardView {
public:
    static constexpr int kSeats = sim::kSeats;
    static constexpr int kSparkles = 100;

    struct Sample {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::uint8_t facing = 1;
    };
    struct Snapshot {          // one bomb or rover as seen at a tick
        std::uint8_t set = 0;  // the bomb is active, the rover alive
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    struct Sparkle {
        bool active = false;
        float x = 0;
        float y = 0;
        std::int32_t frame = 0;
    };

    // `values` may be null: every layout value then takes its built-in default.
    BoardView(SDL_Renderer* renderer, AssetStore* assets, SpriteBank* bank,
              const ValueTable* values);

    // Before the first tick of every round.
    void reset(bool untimed);
    // Takes a snapshot when the World's tick has changed since the last one.
    void sync(const sim::World& world);
    // Reads the events of the World's last step; new_tick says whether that step advanced
    // the tick (the pose counters then count down).
    void apply_events(const sim::World& world, bool new_tick);
    // Walk cycle, cornered animation, hold state and sparkle spawn of the tick.
    void update_players(const sim::World& world);
    // The player's drawn position along the last tick's movement samples.
    BoardPosition player_position(const sim::World& world, int seat) const;
    // A bomb's or rover's drawn position by index, between the previous and current tick.
    // `previous` is the snapshot list the index is looked up in; x and y are World units.
    BoardPosition interpolated(const std::vector<Snapshot>& previous, std::size_t index,
                               std::int32_t x, std::int32_t y) const;
    // True while any death effect has frames left to play.
    bool death_effects_running(const sim::World& world) const;

    // The player colour of a seat: its own colour without a team, colour 2 for team 2 and
    // colour 0 for any other team; 0 for a seat outside 0..9.
    static int colour(const sim::World& world, int seat);

    // One complete frame onto the 640 x 480 logical screen.
    void draw_frame(const sim::World& world, float frame_alpha);
    void draw_sprite(const SpriteFrame& frame, float ax, float ay, Tint tint = {});
    PoseRequest pose_request(const sim::World& world, int seat, int facing);
    PoseChoice select_pose(const sim::World& world, PoseRequest request) const;

    // --- State, in order -------------------------------------------------------------------
    SDL_Renderer* renderer = nullptr;
    AssetStore* assets = nullptr;
    SpriteBank* bank = nullptr;
    const ValueTable* values = nullptr;
    std::int64_t players_updated_tick = -1;
    std::array<std::int32_t, kSeats> last_x{}, last_y{};
    std::array<std::uint8_t, kSeats> walking{};
    std::array<std::int32_t, kSeats> walk_phase{};
    std::array<std::int32_t, kSeats> anim_clock{};
    std::array<std::int32_t, kSeats> kick_left{}, punch_left{}, pickup_left{};
    std::array<std::uint8_t, kSeats> cornered{};
    std::array<std::int32_t, kSeats> cornered_frame{};
    std::array<std::int32_t, kSeats> cornered_choice{};
    std::array<std::int32_t, kSeats> hold_ticks{};
    std::array<std::uint8_t, kSeats> was_holding{};
    std::int64_t synced_tick = -1;
    bool has_previous = false;
    float alpha = 1.0f;
    std::array<std::int32_t, kSeats> prev_tick_x{}, prev_tick_y{};
    std::array<std::int32_t, kSeats> tick_x{}, tick_y{};
    std::array<std::array<Sample, sim::kSubSteps>, kSeats> samples{};
    std::vector<Snapshot> prev_bombs, bombs;
    std::vector<Snapshot> prev_rovers, rovers;
    std::vector<DeathEffect> death_effects;
    std::int64_t hurry_until = 0;
    bool untimed = false;
    std::uint32_t flicker_seed = 0x2545F491u;
    std::uint32_t cornered_seed = 0x9E3779B9u;
    std::array<Sparkle, kSparkles> sparkles{};
    FrameList sparkle_frames;
    std::int32_t highlight = -1;
    bool teams_in_play = false;
    bool native = false;
    float native_alpha = 1.0f;
    std::uint32_t sparkle_seed = 0xB16B00B5u;

private:
    void update_cornered(const sim::World& world, int seat, bool moved);
    void spawn_sparkles(const sim::World& world);
    std::int64_t value(std::int32_t id, std::size_t index, std::int64_t fallback) const;
    int frame_count(int slot) const;

    // The drawing steps of draw_frame (board_draw.cpp, board_draw_actors.cpp).
    void draw_field();
    // The field picture the artwork mode shows; null when there is none.
    SDL_Texture* field_texture() const;
    void draw_tiles(const sim::World& world);
    void draw_extras(const sim::World& world);
    void draw_bombs(const sim::World& world);
    void draw_items(const sim::World& world);
    void draw_burning_bricks(const sim::World& world);
    void draw_flames(const sim::World& world);
    void draw_players(const sim::World& world);
    void draw_held_bomb(const sim::World& world, int seat, int facing, float ax, float ay);
    void draw_rovers(const sim::World& world);
    void draw_death_effects(const sim::World& world);
    void draw_sparkles();
    void draw_hurry(const sim::World& world);
    void draw_clock(const sim::World& world);
    // Frame k of a slot (k modulo the frame count, never negative); nothing when empty.
    void draw_slot(int slot, std::int64_t k, float ax, float ay, Tint tint = {});
};

// One draw below n from a presentation generator: the state advances as a linear
// congruential generator and the high half of the new state, modulo n, is the draw.
std::uint32_t draw_below(std::uint32_t& seed, std::uint32_t n);

// Entry k of a frame list taken modulo its length with a non-negative result; null when
// the list is empty.
const SpriteFrame* frame_at(const FrameList& frames, std::int64_t k);

}  // namespace zephon::game
