// End to end: ten computer players on the generated installation, their events mapped into
// the real engine for thousands of ticks.
#include <gtest/gtest.h>

#include "data/texts/match_config_builder.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_event_mapper.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

// Plays 4000 ticks, starting a new round whenever at most one side is left alive. It then requires
// more than 100 sim events in total and at least one effect busy at some tick. The peak number of
// busy effects may never exceed the engine's effect limit plus one.
TEST(AudioRound, TenComputerSeatsSoundThroughTheEngine) {
    const std::filesystem::path root = test::sample_install(false);
    AudioEngine engine;
    ASSERT_TRUE(engine.init(root, {}));
    SoundEventMapper mapper(&engine);

    const Scheme scheme = read_scheme(root / "DATA" / "SCHEMES" / "BASIC.SCH");
    const ValueTable values = read_value_table(root / "DATA" / "RES" / "VALUELST.RES");
    sim::World world;
    std::uint32_t seed = 0xC0FFEEu;
    // Each round takes the next seed, so successive rounds differ. Every seat is a computer
    // player. The mapper is reset so that per-round state (wall sound, pick-up counts, waiting
    // voices) does not leak into the new round.
    auto new_round = [&] {
        sim::MatchConfig config =
            build_match_config(scheme, 10, seed++, &values.values, true, false);
        config.computer.fill(true);
        world.init(config);
        mapper.reset();
    };
    new_round();
    engine.play_music(1120);
    // All seats are computer players, so a single empty input frame serves every tick.
    const sim::InputFrame idle{};
    int events = 0;
    int rounds = 1;
    int peak_busy = 0;
    for (int tick = 0; tick < 4000; ++tick) {
        if (world.sides_alive() <= 1) {
            new_round();
            ++rounds;
        }
        world.fixed_tick(idle);
        mapper.update(world);
        events += static_cast<int>(world.events.size());
        peak_busy = std::max(peak_busy, engine.busy_effects());
        // Music is only pumped on every fourth tick.
        if (tick % 4 == 0) engine.pump_music();
    }
    EXPECT_GT(events, 100);
    EXPECT_GT(peak_busy, 0);
    EXPECT_LE(peak_busy, engine.effect_limit() + 1);
}

}  // namespace
}  // namespace zephon::game
