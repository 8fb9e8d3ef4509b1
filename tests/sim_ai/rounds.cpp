/*
 * Builds the whole rounds the determinism tests replay. fixed_round turns one drawn board into a
 * match config and splits its seats between inputs and the computer. scripted_inputs expands a
 * salt into reproducible per-seat inputs through a small linear congruential generator. play_round
 * runs a World on empty inputs and hashes it after every tick until the round ends.
 */
#include "tests/sim_ai/rounds.h"

#include <array>

#include "tests/sim/harness/board_picture.h"

namespace zephon::sim::test {

MatchConfig fixed_round(int seats, std::uint32_t seed, int people) {
    PictureOptions options;
    options.hidden_powerups = true;
    options.start_freeze = true;
    MatchConfig config = board_config(
        {
            "0::.::4:::.:::2",
            ":#:#:#:#.#:#:#:",
            "::::::.::::::.:",
            ":#:#.#:#:#:#:#:",
            "::.::::::.9:::7",
            ".#:#:#:#:#:#:#.",
            "6:::8.::::::.::",
            ":#:#:#:#:#.#:#:",
            ":.::::::.::::::",
            ":#:#:#.#:#:#:#:",
            "3:::.:::5::.::1",
        },
        options);
    config.player_count = seats;
    config.seed = seed;
    // Seats below `people` follow their inputs and the rest are computer-steered, so people = 2
    // gives two input seats and computer players from seat 2 on.
    for (int s = 0; s < kSeats; ++s) config.computer[static_cast<std::size_t>(s)] = s >= people;
    return config;
}

std::vector<InputFrame> scripted_inputs(int count, std::uint32_t salt) {
    std::vector<InputFrame> frames(static_cast<std::size_t>(count));
    std::uint32_t x = 0x2545F491u ^ (salt * 0x9E3779B9u);
    // Each call advances x and returns its top 8 bits, a value from 0 to 255.
    auto next = [&x]() {
        x = x * 1664525u + 1013904223u;
        return x >> 24;
    };
    std::array<int, kSeats> heading{};
    for (InputFrame& f : frames) {
        for (int s = 0; s < kSeats; ++s) {
            // Keep walking one way for a while, now and then turning, stopping or pressing
            // a button.
            if ((next() & 7) == 0)
                heading[static_cast<std::size_t>(s)] = static_cast<int>(next() % 5) - 1;
            const int d = heading[static_cast<std::size_t>(s)];
            SeatInput& in = f[static_cast<std::size_t>(s)];
            // next() % 5 - 1 yields -1 to 3; -1 matches no direction, so the seat stands still,
            // while 0 to 3 mean up, right, down and left.
            in.up = d == 0;
            in.right = d == 1;
            in.down = d == 2;
            in.left = d == 3;
            // About one frame in 16 presses button1 and one in 32 presses button2.
            in.button1 = (next() & 15) == 0;
            in.button2 = (next() & 31) == 0;
        }
    }
    return frames;
}

RoundResult play_round(const MatchConfig& config, const TickHook& before_tick, int max_ticks) {
    World w;
    w.init(config);
    RoundResult result;
    const InputFrame nothing{};
    // Stays -1 while undecided. The deciding tick sets it to 0 and then to 1, so the break at 61
    // comes 60 ticks later.
    int after_decided = -1;
    while (result.ticks < max_ticks) {
        // The hook sees the count of ticks already played, so tick == 300 acts just before the
        // 301st tick.
        if (before_tick) before_tick(w, result.ticks);
        w.fixed_tick(nothing);
        ++result.ticks;
        result.hashes.push_back(w.hash());
        if (after_decided < 0 && w.sides_alive() <= 1) after_decided = 0;
        if (after_decided >= 0 && ++after_decided > 60) break;
        // The clock ends only undecided rounds; once a round is decided, its 60-tick tail still
        // runs.
        if (after_decided < 0 && w.clock == 0) break;
    }
    result.winner = w.winner();
    return result;
}

}  // namespace zephon::sim::test
