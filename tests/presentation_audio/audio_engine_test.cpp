// The engine on SDL's dummy audio driver (CTest sets it), which drains its streams in real
// time like a sound card does.
#include "presentation/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/platform/log.h"
#include "tests/foundation/temp_folder.h"
#include "tests/support/eventually.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

// Byte rate of the engine's audio.
constexpr int kSecond = AudioEngine::kBytesPerSecond;

// Rounded down to a multiple of four bytes.
std::string silence(double seconds) {
    return std::string(static_cast<std::size_t>(seconds * kSecond) & ~std::size_t{3}, '\0');
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small installation: the given lists and samples under "DATA".
struct MiniInstall {
    // Removed with the test, taking the written files along.
    TempFolder dir;
    MiniInstall(const std::string& sound_list, const std::string& value_list,
                const std::vector<std::pair<std::string, std::string>>& samples) {
        dir.write("DATA/RES/SOUNDLST.RES", sound_list);
        // An empty value list writes no VALUELST.RES at all.
        if (!value_list.empty()) dir.write("DATA/RES/VALUELST.RES", value_list);
        // Each sample is stored as DATA/SOUND/<name>.RSS.
        for (const auto& [name, bytes] : samples) dir.write("DATA/SOUND/" + name + ".RSS", bytes);
    }
    const std::filesystem::path& root() const { return dir.path(); }
};

// Log lines collected by record_log while a test runs.
std::vector<std::string> g_log;
void record_log(std::uint8_t, const std::string_view& text) { g_log.emplace_back(text); }

class AudioEngineTest : public ::testing::Test {
protected:
    // The global sink is swapped for record_log here and restored in TearDown, so one test's lines
    // never reach another.
    void SetUp() override {
        saved_ = log_sink;
        log_sink = &record_log;
        g_log.clear();
    }
    void TearDown() override { log_sink = saved_; }
    LogSink saved_ = nullptr;
};

TEST_F(AudioEngineTest, StartsOnTheGeneratedInstallationWithItsProgress) {
    AudioEngine engine;
    std::vector<float> progress;
    ASSERT_TRUE(engine.init(test::sample_install(false), [&](float f) { progress.push_back(f); }));
    // Progress is reported in fixed steps ending at 1.0.
    EXPECT_EQ(progress, (std::vector<float>{0.05f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_EQ(engine.effect_limit(), 8);

    // Pinned on purpose: the trampoline's group 350 is the spring sound followed by the
    // death voices 351 to 364, so a bounce mostly plays a voice line.
    ASSERT_NE(engine.sounds.name(350), nullptr);
    EXPECT_EQ(*engine.sounds.name(350), "BOING");
    // Forty picks from group 350 all land in 350 to 364.
    for (int i = 0; i < 40; ++i) {
        int id = engine.sounds.pick(350);
        EXPECT_GE(id, 350);
        EXPECT_LE(id, 364);
    }
    engine.play(350);
    EXPECT_EQ(engine.busy_effects(), 1);
}

// Value 8 sets the effect limit: 31 is kept, while 0, 32, -4 or a missing line or file fall back
// to 5.
TEST_F(AudioEngineTest, EffectLimitComesFromValueEight) {
    const std::filesystem::path res = test::sample_install(false) / "DATA" / "RES";
    const std::string sounds = read_text(res / "SOUNDLST.RES");
    const std::string values = read_text(res / "VALUELST.RES");
    // The search finds the line of id 8, so at + 1 is its start and end is its newline, which the
    // edit keeps.
    const std::size_t at = values.find("\n8,");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = values.find('\n', at + 1);

    struct Case {
        const char* line;  // replaces the line of id 8; empty removes it
        int limit;
    };
    for (const Case& c :
         {Case{"8, 0", 5}, Case{"8, 32", 5}, Case{"8, 31", 31}, Case{"", 5}, Case{"8, -4", 5}}) {
        SCOPED_TRACE(c.line);
        std::string edited = values.substr(0, at + 1) + c.line + values.substr(end);
        MiniInstall install(sounds, edited, {});
        AudioEngine engine;
        ASSERT_TRUE(engine.init(install.root(), {}));
        EXPECT_EQ(engine.effect_limit(), c.limit);
    }
    MiniInstall no_values(sounds, "", {});
    AudioEngine engine;
    ASSERT_TRUE(engine.init(no_values.root(), {}));
    EXPECT_EQ(engine.effect_limit(), 5) << "an unreadable value list";
}

// With a limit of 5 a sixth effect still plays; the seventh, play_exact and play_throttled are all
// dropped.
TEST_F(AudioEngineTest, ASixthEffectPlaysWhileFiveAreBusyAndASeventhIsDropped) {
    MiniInstall install("100, LONG\n", "", {{"LONG", silence(20)}});
    AudioEngine engine;
    ASSERT_TRUE(engine.init(install.root(), {}));
    ASSERT_EQ(engine.effect_limit(), 5);
    for (int i = 1; i <= 6; ++i) {
        engine.play(100);
        EXPECT_EQ(engine.busy_effects(), i);
    }
    engine.play(100);
    EXPECT_EQ(engine.busy_effects(), 6);
    // The pick is counted before the drop.
    EXPECT_EQ(engine.sounds.play_count(100), 7) << "a dropped sound still counts its pick";
    engine.play_exact(100, 1);
    engine.play_throttled(100, 50);
    EXPECT_EQ(engine.busy_effects(), 6);
}

TEST_F(AudioEngineTest, VoicesInterruptEachOtherAndKeepToTheirRange) {
    std::string list = "2800, LONG\n2600, SHORT\n";
    for (int id = 1700; id <= 2000; ++id) list += std::to_string(id) + ", SHORT\n";
    MiniInstall install(list, "", {{"LONG", silence(20)}, {"SHORT", silence(0.05)}});
    AudioEngine engine;
    ASSERT_TRUE(engine.init(install.root(), {}));

    engine.play_voice(2800, -1);
    EXPECT_GT(engine.voice_queued(), 10 * kSecond);
    engine.play_voice(2600, -1);
    EXPECT_LE(engine.voice_queued(), kSecond / 20) << "the long line was cut off";

    // Steer the generator until the draw voices' pick lands on 2000, just past the range.
    ASSERT_TRUE(test::eventually([&] { return engine.voice_queued() == 0; }))
        << "the short line drains";
    // Picks from a copy of the list, so peeking does not advance the engine's generator.
    auto next_pick = [&] {
        SoundList probe = engine.sounds;
        return probe.pick(1700);
    };
    while (next_pick() != 2000) engine.sounds.next_random();
    // 1999 is the top of the allowed range, so the pick 2000 is refused and nothing is queued.
    engine.play_voice(1700, 1999);
    EXPECT_EQ(engine.sounds.play_count(2000), 1) << "the refused pick still counts";
    EXPECT_EQ(engine.voice_queued(), 0);
    while (next_pick() == 2000) engine.sounds.next_random();
    engine.play_voice(1700, 1999);
    EXPECT_GT(engine.voice_queued(), 0);
}

TEST_F(AudioEngineTest, MusicLoopsThroughThePump) {
    MiniInstall install("1000, TUNE\n1010, GONE\n", "", {{"TUNE", silence(2.5)}});
    AudioEngine engine;
    // Called before init, stop and pump must touch no stream.
    engine.stop_music();  // before init: touches no stream
    engine.pump_music();
    EXPECT_EQ(engine.music_queued(), 0);
    ASSERT_TRUE(engine.init(install.root(), {}));

    engine.play_music(1000);
    for (int frame = 0; frame < 40; ++frame) {
        engine.pump_music();
        // Forty frames of 25 ms run about a second, so the pump must keep refilling to stay above
        // the low-water mark.
        ASSERT_GE(engine.music_queued(), AudioEngine::kMusicLowWater) << "frame " << frame;
        if (frame == 10) engine.play_music(1234);  // no name: the current track goes on
        SDL_Delay(25);
    }
    // With no file for 1010 the pump adds nothing, so the queue may only drain.
    engine.play_music(1010);  // a name without a file: no renewal
    int left = engine.music_queued();
    engine.pump_music();
    EXPECT_LE(engine.music_queued(), left);

    engine.play_music(1000);
    // stop_music empties the queue at once, and a later pump does not refill it.
    engine.stop_music();
    EXPECT_EQ(engine.music_queued(), 0);
    engine.pump_music();
    EXPECT_EQ(engine.music_queued(), 0);
}

TEST_F(AudioEngineTest, AMissingSampleIsTriedOncePerCacheGeneration) {
    MiniInstall install("100, ghost\n", "", {});
    AudioEngine engine;
    ASSERT_TRUE(engine.init(install.root(), {}));
    engine.play(100);
    EXPECT_EQ(engine.busy_effects(), 0);

    // The list names "ghost" but the file is upper case; an earlier miss is still remembered until
    // the cache is cleared.
    install.dir.write("DATA/SOUND/GHOST.RSS", silence(5));  // upper case on disk
    engine.play(100);
    EXPECT_EQ(engine.busy_effects(), 0) << "remembered as empty";
    engine.sample_cache().clear();
    engine.play(100);
    EXPECT_EQ(engine.busy_effects(), 1);
}

// 129 entries fit; a new name beyond that empties the whole cache, leaving one entry.
TEST_F(AudioEngineTest, SampleCacheIsEmptiedWholePast128Entries) {
    TempFolder dir;
    SampleCache cache;
    cache.set_folder(dir.path());
    for (int i = 0; i < 129; ++i) cache.get(std::string("N").append(std::to_string(i)));
    EXPECT_EQ(cache.size(), 129u);
    cache.get("N0");
    EXPECT_EQ(cache.size(), 129u) << "a cached name is not a new entry";
    cache.get("LAST");
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(AudioEngineTest, FailedStartsLeaveASilentEngineWhoseDrawsStillWork) {
    AudioEngine engine;
    SoundList before = engine.sounds;
    // chance(0) and random(0) make no draw, so the generator still matches the copy taken before.
    EXPECT_FALSE(engine.chance(0));
    EXPECT_EQ(engine.random(0), 0);
    EXPECT_EQ(engine.sounds.next_random(), before.next_random()) << "no draw for n below 1";
    EXPECT_TRUE(engine.chance(1));

    TempFolder empty;
    EXPECT_FALSE(engine.init(empty.path(), {})) << "no SOUNDLST.RES";
    EXPECT_TRUE(g_log.empty());

    // Id 65536 is out of range, so init fails and logs that one line.
    MiniInstall too_big("100, A\n65536, B\n", "", {{"A", silence(1)}});
    AudioEngine big;
    EXPECT_FALSE(big.init(too_big.root(), {}));
    EXPECT_EQ(g_log, std::vector<std::string>{"SOUNDLST: sound id out of range: 65536"});
    big.play(100);
    big.play_voice(100, -1);
    big.play_music(100);
    EXPECT_EQ(big.busy_effects() + big.voice_queued() + big.music_queued(), 0);
    int draws = 0;
    // Even a failed engine still draws random numbers: fifty draws of random(4) sum to more than
    // 0.
    for (int i = 0; i < 50; ++i) draws += big.random(4);
    EXPECT_GT(draws, 0);
}

}  // namespace
}  // namespace zephon::game
