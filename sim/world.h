#pragma once
// The complete deterministic state of one round and the records inside it. A World is a
// plain value: no pointers into itself, so a copy is a full snapshot (rollback keeps one
// per tick). Everything a tick reads or writes is here and nothing else.

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "sim/board.h"
#include "sim/events.h"
#include "sim/input.h"
#include "sim/match_config.h"
#include "sim/tuning.h"

namespace zephon::sim {

struct PlayerState {
    std::uint8_t present = 0;
    std::uint8_t alive = 0;
    std::uint8_t computer = 0;
    std::uint8_t team = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t facing = 1;
    std::int32_t speed = 0;
    std::int32_t move_budget = 0;
    std::int32_t bombs_max = 0;
    std::int32_t bombs_out = 0;
    std::int32_t flame = 0;
    std::uint8_t goldflame = 0;
    std::int32_t skates = 0;
    std::int32_t handicap = 0;
    std::uint8_t kicker = 0;
    std::uint8_t punch = 0;
    std::uint8_t grab = 0;
    std::uint8_t spooge = 0;
    std::uint8_t trigger = 0;
    std::int32_t remote_used = 0;
    std::int32_t stun = 0;
    std::int32_t lock = 0;
    std::int32_t trampoline = 0;
    std::int32_t warp = 0;
    std::int32_t warp_col = 0;
    std::int32_t warp_row = 0;
    std::uint8_t holding = 0;
    std::int32_t held_fuse = 0;
    std::int32_t held_flame = 0;
    std::uint8_t held_jelly = 0;
    std::uint8_t held_remote = 0;
    std::uint8_t held_owner = 0;
    std::uint8_t held_colour = 0;
    std::uint8_t jelly = 0;
    std::uint8_t button1_was = 0;
    std::uint8_t button2_was = 0;
    std::array<std::uint8_t, kDiseaseKinds> diseases{};
    std::int32_t disease_ticks = 0;
    std::int32_t contagion_wait = 0;
    std::array<std::int8_t, 30> dir_history{};

    bool has(DiseaseKind k) const { return diseases[static_cast<int>(k)] != 0; }
    bool living() const { return present != 0 && alive != 0; }
    bool operator==(const PlayerState&) const = default;
};

struct Bomb {
    std::uint8_t active = 0;
    std::int32_t id = 0;
    std::uint8_t owner = 0;
    std::uint8_t colour = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t countdown = 0;  // -1 for a remote bomb
    std::int32_t fuse = 0;
    std::uint64_t placed_tick = 0;
    std::int32_t dud_delay = 0;
    std::int32_t flame = 0;
    std::uint8_t jelly = 0;
    std::uint8_t remote = 0;
    std::uint8_t sliding = 0;
    std::uint8_t stop_requested = 0;
    std::uint8_t facing = 0;  // facing code of a slide or flight (sim/directions.h)
    std::uint8_t flying = 0;
    std::int32_t flight_left = 0;
    std::int32_t flight_total = 0;
    std::int32_t arc = 0;
    std::int32_t from_x = 0;
    std::int32_t from_y = 0;
    std::int32_t to_x = 0;
    std::int32_t to_y = 0;

    // Standing on the board: neither exploded nor grabbed, and not in the air.
    bool resting() const { return active != 0 && flying == 0; }
    bool operator==(const Bomb&) const = default;
};

struct Rover {
    std::uint8_t alive = 0;
    std::uint8_t kind = 0;  // 1 or 2
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t direction = 0;  // direction index (sim/directions.h)
    std::int32_t speed = 0;
    std::int32_t move_budget = 0;
    std::uint16_t steps = 0;
    bool operator==(const Rover&) const = default;
};

// Per-seat memory of the computer players; lives in the World so that rollback restores
// it and the state hash covers it.
struct AiMemory {
    std::uint8_t reserved = 0;
    std::uint8_t brick_bomb_mark = 0;
    bool escape_active = false;
    std::int16_t escape_col = 0;
    std::int16_t escape_row = 0;
    std::int32_t escape_danger = 0;
    std::uint8_t wander_dir = 0;
    bool item_active = false;
    std::int32_t item_timer_ms = 0;
    std::int16_t item_col = 0;
    std::int16_t item_row = 0;
    std::uint8_t item_dir = 0;
    bool chase_active = false;
    std::int32_t chase_timer_ms = 0;
    std::uint8_t chase_target = 0;
    std::uint8_t chase_dir = 0;

    void reset() { *this = AiMemory{}; }
    bool operator==(const AiMemory&) const = default;
};

struct DetonationRequest {
    std::int32_t bomb_id = 0;
    std::uint8_t skip = kNoDirection;  // direction index of the arm left out
    bool operator==(const DetonationRequest&) const = default;
};

struct MovementSample {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t facing = 1;
    bool operator==(const MovementSample&) const = default;
};

// The movement sub-steps of one World::tick call; world_tick says whether the call also
// counts the per-tick player timers.
struct StepList {
    std::span<const std::int32_t> steps;  // milliseconds of each sub-step
    bool world_tick = true;
};

enum class TickMode : std::uint8_t { Full = 0, PlayersOnly = 1, WorldOnly = 2 };

inline constexpr int kSubSteps = 9;
inline constexpr std::array<std::int32_t, kSubSteps> kStandardSteps{6, 5, 6, 5, 6, 5, 6, 5, 6};
inline constexpr StepList standard_step_list() { return StepList{kStandardSteps, true}; }

using BoardLayer = std::array<std::uint8_t, kCells>;

// The fixed-size part of the World: plain bytes only, so that copying it (which rollback
// does every tick) is one block copy.
struct WorldData {
    // Ticks simulated in this round (the records' `tick`; the name tick() is the step).
    std::uint64_t tick_count = 0;
    std::uint32_t rng = 0x12345678u;
    std::int32_t clock = 0;
    std::int32_t freeze = 0;
    bool hurry = false;
    std::int32_t wall_index = 0;
    std::int32_t wall_countdown = 0;
    std::int32_t wall_interval = 0;
    std::int32_t regrow_countdown = 0;
    std::uint64_t next_dud_tick = 0;
    std::int32_t next_bomb_id = 1;
    Tuning tuning;
    std::array<bool, kPowerupKinds> forbidden{};
    BoardLayer tiles{};
    BoardLayer specials{};
    BoardLayer directions{};
    BoardLayer warp_cols{};
    BoardLayer warp_rows{};
    BoardLayer hidden_items{};
    BoardLayer items{};
    BoardLayer flame_timer{};
    BoardLayer flame_owner{};
    BoardLayer flame_colour{};
    BoardLayer flame_shape{};
    BoardLayer burn_timer{};
    std::array<PlayerState, kSeats> players{};
    std::array<AiMemory, kSeats> ai{};
    bool has_rovers = false;
    std::int32_t rover_free_ticks = 0;
    std::array<std::array<MovementSample, kSubSteps>, kSeats> samples{};

    bool operator==(const WorldData&) const = default;
};
static_assert(std::is_trivially_copyable_v<WorldData>);

class World : public WorldData {
public:
    constexpr World() = default;

    // Builds the round the configuration describes (never fails).
    void init(const MatchConfig& config);

    void tick(const InputFrame& input, const StepList& steps, TickMode mode);
    void fixed_tick(const InputFrame& input);

    // One generator step; returns the new state modulo n. n == 0 returns 0 without a step.
    std::uint32_t random(std::uint32_t n);
    // One generator step; the new state is the draw.
    std::uint32_t draw();
    // The rules' "rand % max(1, n)": always one step, even when the divisor is 1.
    std::uint32_t random_mod(std::int32_t n);

    // The player record of a seat (0 to kSeats - 1).
    PlayerState& player(int seat) { return players[static_cast<std::size_t>(seat)]; }
    const PlayerState& player(int seat) const { return players[static_cast<std::size_t>(seat)]; }

    int sides_alive() const;
    int winner() const;
    int living_players() const;
    std::uint64_t hash() const;

    // Appends one event to this tick's list.
    void emit(SimEventKind kind, int player, int col, int row, int data);

    bool operator==(const World&) const = default;

    // The parts that grow during a round.
    std::vector<DetonationRequest> detonations;
    std::vector<Bomb> bombs;
    std::vector<Rover> rovers;
    std::vector<SimEvent> events;
};

}  // namespace zephon::sim
