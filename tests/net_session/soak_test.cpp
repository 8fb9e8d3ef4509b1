// Many seeded lossy rounds, sizes 2 to 10, every profile. Run by hand:
//   ZEPHON_SOAK_ROUNDS=1000 ZEPHON_SOAK_SEED=1 ctest --test-dir build/test -L soak
// or the test program directly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/net_support/session_bed.h"

namespace zephon::net::testing {
namespace {

// Reads a decimal environment value; an unset or empty variable gives the fallback, and text
// strtoull cannot read gives 0.
std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(NetSoak, SeededLossyRounds) {
    const std::uint64_t rounds = env_number("ZEPHON_SOAK_ROUNDS", 1000);
    const std::uint64_t first_seed = env_number("ZEPHON_SOAK_SEED", 1);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t desyncs = 0;
    std::uint64_t failures = 0;
    for (std::uint64_t i = 0; i < rounds; ++i) {
        const std::uint64_t seed = first_seed + i;
        const auto& profiles = bed_profiles();
        BedOptions o;
        // seed % 9 spreads sizes over 2 to 10 machines, and seed / 9 picks the profile, so each
        // block of nine seeds shares one profile and the next block takes the next.
        o.machines = 2 + static_cast<int>(seed % 9);
        o.impairment = profiles[static_cast<std::size_t>((seed / 9) % profiles.size())].impairment;
        o.seed = seed;
        o.scheme = static_cast<int>(seed % 5);
        // Round length runs from 80 to 199 ticks, and the first tick steps through the 32-bit
        // range in strides of 2^22, reaching the sign and wrap boundaries.
        o.round_ticks = 80 + static_cast<int>(seed % 120);
        o.first_tick = static_cast<std::uint32_t>((seed % 1024) << 22);
        const BedRun run = run_bed(o);
        bool desync = false;
        for (const MachineRun& m : run.machines) desync = desync || m.desync;
        desyncs += desync ? 1 : 0;
        const std::string oracle = check_with_oracle(run, o);
        // ADD_FAILURE lets the loop carry on, so one run reports every failing seed with its size
        // and profile; to rerun one, set ZEPHON_SOAK_SEED to it and ZEPHON_SOAK_ROUNDS to 1.
        if (!oracle.empty() || desync) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " (" << o.machines << " machines, profile "
                          << profiles[static_cast<std::size_t>((seed / 9) % profiles.size())].name
                          << "): " << (desync ? "desync " : "") << oracle;
        }
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The summary is printed whether or not any round failed.
    std::printf("soak: %llu rounds from seed %llu in %.1f s, %llu desyncs, %llu failures\n",
                static_cast<unsigned long long>(rounds),
                static_cast<unsigned long long>(first_seed), seconds,
                static_cast<unsigned long long>(desyncs),
                static_cast<unsigned long long>(failures));
}

}  // namespace
}  // namespace zephon::net::testing
