// The level select with a recording sound sink and a scripted exchange: the level wrap and
// the wins' bounds, the accept lock on the virtual clock, a guest's refusals and following, a
// host's publishing, the queue after the choice, the preview grid and its size, the help over
// the screen, and golden pictures of the previews and of the whole screen.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/screens/level_select.h"
#include "data/texts/res_table.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

// The netplay exchange as a script: a host's header the guest reads, and counts of what the
// screen asked.
struct ScriptedExchange final : SetupExchange {
    int pumps = 0;
    bool is_settled = false, is_lost = false;
    int header_level = 0, header_wins = 0;
    std::string header_name;
    std::vector<std::pair<int, int>> sent;

    void pump() override { ++pumps; }
    bool settled() const override { return is_settled; }
    bool lost() const override { return is_lost; }
    bool in_map_select() const override { return header_wins != 0; }
    void read_map_choice(int level_count, const MapChoiceTargets& out) const override {
        // Nothing is written while header_wins is 0, so the screen keeps its own choice until a
        // header exists. Level 255, or any level at or above level_count, is read as -1 (random):
        // with 11 levels, 7 stays 7 and 11 becomes -1. An empty name leaves the target's name as
        // it was.
        if (header_wins == 0) return;
        *out.level = header_level < level_count && header_level != 255 ? header_level : -1;
        *out.wins = header_wins;
        if (!header_name.empty()) *out.name = header_name;
    }
    void send_map_choice(const MapChoice& choice) override {
        sent.push_back({choice.level, choice.wins});
        // A random choice (-1) is stored as 255, which read_map_choice turns back into -1, so a
        // host's choice would read back unchanged. Each send is also recorded in sent as (level,
        // wins) for the tests to compare.
        header_level = choice.level < 0 ? 255 : choice.level;
        header_wins = choice.wins;
        header_name = *choice.name;
    }
};

class LevelSelect : public ::testing::Test {
protected:
    // Boots the sample installation at 640 by 480 with level 2, three wins and a fixed seed, so
    // every test starts from the same choice and the preview draws repeat.
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
        app->level = 2;
        app->wins_needed = 3;
        app->app_seed = {11, 22, 33, 44};
    }
    // Clears any frame hook a test set and the settings flag a screen may have raised, so neither
    // carries into the next test.
    void TearDown() override {
        set_frame_hook(nullptr);
        if (app) app->settings_dirty = false;
    }
    // The recording sink replaces the app's sound so tests can read each played sound. A null
    // exchange gives a local game; with an exchange, host picks between publishing and following.
    LevelSelectArgs args(ScriptedExchange* exchange = nullptr, bool host = false) {
        ScreenContext context = app->screen_context();
        context.sound = &sound;
        return LevelSelectArgs{context, app->map_select_state(), NetSetupLink{exchange, 1, 2, host},
                               nullptr};
    }
    static void press(LevelSelectScreen& screen, std::initializer_list<SDL_Keycode> keys) {
        for (SDL_Keycode k : keys) screen.key(k);
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
    testing::RecordingSink sound;
};

// Eleven levels, 0 to 10, with -1 (random) between 10 and 0: one step right from 10 gives -1, the
// next gives 0, and Left from -1 gives 10.
TEST_F(LevelSelect, LevelWrapsThroughRandomAndWinsStayInBounds) {
    LevelSelectScreen screen(args());
    ASSERT_EQ(screen.level_count, 11);
    screen.level = 10;
    screen.step_level(1);
    EXPECT_EQ(screen.level, -1);
    screen.step_level(1);
    EXPECT_EQ(screen.level, 0);
    screen.level = -1;
    press(screen, {SDLK_LEFT});
    EXPECT_EQ(screen.level, 10);
    // Down moves to the wins row. PageUp leaves 100 at 100, and PageDown takes 3 to 1; two Rights
    // then add one each, back to 3.
    press(screen, {SDLK_DOWN});
    screen.wins = 100;
    press(screen, {SDLK_PAGEUP});
    EXPECT_EQ(screen.wins, 100);
    screen.wins = 3;
    press(screen, {SDLK_PAGEDOWN});
    EXPECT_EQ(screen.wins, 1);
    press(screen, {SDLK_RIGHT, SDLK_RIGHT});
    EXPECT_EQ(screen.wins, 3);
    press(screen, {SDLK_UP, SDLK_PAGEUP});  // the page keys move only the wins
    EXPECT_EQ(screen.level, 10);
    EXPECT_EQ(screen.wins, 3);
}

// The accept lock runs 1000 ms from construction and from each change. Right at 1000 ms renews it,
// so Space 999 ms later is still refused; one more ms opens it. Keypad Enter then writes level 3
// (2 plus one Right) to the app.
TEST_F(LevelSelect, EnterInsideTheLockOnlyClicksAndEveryChangeRenewsIt) {
    LevelSelectScreen screen(args());
    // Drops the sounds of construction, so only the four key clicks (Return, Right, Space, Keypad
    // Enter) and the accepting play 10 are left.
    sound.take();
    press(screen, {SDLK_RETURN});
    EXPECT_FALSE(screen.accepted);
    app_delay_ms(1000);
    press(screen, {SDLK_RIGHT});
    app_delay_ms(999);
    press(screen, {SDLK_SPACE});
    EXPECT_FALSE(screen.accepted);
    EXPECT_EQ(app->level, 2);
    app_delay_ms(1);
    press(screen, {SDLK_KP_ENTER});
    EXPECT_TRUE(screen.accepted);
    EXPECT_EQ(app->level, 3);
    EXPECT_EQ(app->wins_needed, 3);
    EXPECT_EQ(sound.take(),
              (std::vector<std::string>{"play 20", "play 20", "play 20", "play 20", "play 10"}));
}

TEST_F(LevelSelect, AGuestRefusesEveryKeyButEscape) {
    ScriptedExchange exchange;
    LevelSelectScreen screen(args(&exchange, false));
    ASSERT_TRUE(screen.guest);
    // Waits past the accept lock, so any refusal comes from being a guest and not from the lock.
    app_delay_ms(2000);
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_F1, SDLK_UP, SDLK_LEFT, SDLK_RIGHT, SDLK_X}) {
        const LevelSelectResult r = screen.key(k);
        EXPECT_FALSE(r.valid);
        // Each refused key clicks and then plays 40; take empties the sink, so every key is
        // checked alone.
        EXPECT_EQ(sound.take(), (std::vector<std::string>{"play 20", "play 40"}));
    }
    EXPECT_EQ(screen.level, 2);
    EXPECT_EQ(screen.row, 0);
    EXPECT_FALSE(screen.accepted);
    app->last_winner = 4;
    // Escape is the one key a guest may use: it leaves with outcome 1 and sets last_winner to -1.
    const LevelSelectResult r = screen.key(SDLK_ESCAPE);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.outcome, 1);
    EXPECT_EQ(app->last_winner, -1);
}

// The first update publishes (2, 3) at once; the second, with nothing changed, sends nothing.
// Three Lefts take the level 2 to 1, 0 and -1, so the next update sends (-1, 3) with the random
// level's name. Each of the four updates pumps the link once.
TEST_F(LevelSelect, AHostPublishesAtOnceThenOnlyAfterAChange) {
    ScriptedExchange exchange;
    LevelSelectScreen screen(args(&exchange, true));
    screen.update();
    screen.update();
    press(screen, {SDLK_LEFT, SDLK_LEFT, SDLK_LEFT});
    screen.update();
    screen.update();
    EXPECT_EQ(exchange.sent, (std::vector<std::pair<int, int>>{{2, 3}, {-1, 3}}));
    EXPECT_EQ(exchange.header_name, "Random Each Game");
    EXPECT_EQ(exchange.pumps, 4);
}

TEST_F(LevelSelect, AGuestFollowsTheHostAndLeavesWhenSettledOrLost) {
    // Run twice: ending 0 settles the exchange and ending 1 loses it.
    for (int ending = 0; ending < 2; ++ending) {
        app->level = 2;
        ScriptedExchange exchange;
        LevelSelectScreen screen(args(&exchange, false));
        // Without a header the guest keeps its own values and the screen stays open.
        EXPECT_FALSE(screen.update().valid);
        exchange.header_level = 7;
        exchange.header_wins = 9;
        exchange.header_name = "HOST LEVEL";
        EXPECT_FALSE(screen.update().valid);
        EXPECT_EQ(screen.level, 7);
        EXPECT_EQ(screen.wins, 9);
        EXPECT_NE(screen.row_text(0).find("HOST LEVEL"), std::string::npos);
        EXPECT_EQ(app->level, 2);  // nothing written before the configuration settles
        (ending == 0 ? exchange.is_settled : exchange.is_lost) = true;
        const LevelSelectResult r = screen.update();
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(r.outcome, ending);
        EXPECT_EQ(app->level, ending == 0 ? 7 : 2);
        EXPECT_TRUE(exchange.sent.empty());
    }
}

TEST_F(LevelSelect, WinsRowNamesKillsWhenMatchesAreWonByKills) {
    LevelSelectArgs a = args();
    a.context.assets = nullptr;  // the fallback texts
    LevelSelectScreen screen(a);
    screen.wins = 3;
    EXPECT_EQ(screen.row_text(1), "3 Wins to win match");
    // The wins row's word follows settings.win_by_kills as read at each call, with no rebuild of
    // the screen.
    app->settings.win_by_kills = true;
    EXPECT_EQ(screen.row_text(1), "3 Kills to win match");
    EXPECT_EQ(screen.row_text(0), "LEVEL");  // level 2, and no stage list without a store
}

TEST_F(LevelSelect, EventsAfterTheAcceptingKeyStayQueued) {
    test::EventScript script;
    script.at(600, test::key_down(SDLK_RETURN));  // past the lock at 2 ms a frame
    script.at(600, test::key_down(SDLK_X));
    LevelSelectArgs a = args();
    // Returns 0 on acceptance. X, pushed in the same frame after Return, must still be in SDL's
    // queue for whatever screen runs next.
    EXPECT_EQ(run_level_select(a), 0);
    SDL_Event left{};
    ASSERT_TRUE(SDL_PollEvent(&left));
    EXPECT_EQ(left.type, SDL_EVENT_KEY_DOWN);
    EXPECT_EQ(left.key.key, SDLK_X);
    // Empties the queue so no pushed event reaches a later test.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
}

// Cells in row-major order: pillars filled without a draw, the corner empty without a draw,
// the others a fill draw; a random level draws each filled cell's stage at once, and the
// shown stage last.
TEST_F(LevelSelect, PreviewGridFollowsTheBoardsShapeAndDrawOrder) {
    // Checked for a fixed level (4) and for random (-1).
    for (int level : {4, -1}) {
        SCOPED_TRACE(level);
        app->level = level;
        LevelSelectScreen screen(args());
        std::uint32_t x = app->app_seed[0];
        // Repeats the screen's generator from app_seed[0]: x becomes x times 1664525 plus
        // 1013904223, and a draw is its top 16 bits.
        auto draw = [&x] {
            x = x * 1664525u + 1013904223u;
            return x >> 16;
        };
        screen.build_preview();
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                // The short circuit keeps pillars (odd row and odd column) and the three top-left
                // corner cells from using a draw; any other cell is filled unless its draw is a
                // multiple of 5. A random level then draws the filled cell's stage (mod 11) before
                // the next cell's draw.
                bool filled = (r % 2 == 1 && c % 2 == 1) || ((r > 1 || c > 1) && draw() % 5 != 0);
                const int want = !filled ? -1 : level >= 0 ? level : int(draw() % 11);
                EXPECT_EQ(screen.preview[std::size_t(r)][std::size_t(c)], want) << r << "," << c;
            }
        }
        // For a random level the stage shown takes one more draw, after all 25 cells.
        EXPECT_EQ(screen.shown_stage, level >= 0 ? level : int(draw() % 11));
        EXPECT_EQ(screen.preview[1][1], level >= 0 ? level : screen.preview[1][1]);
        EXPECT_NE(screen.preview[1][1], -1);
        // The AND gives -1 only when all three corner cells are -1; any stage 0 or more clears the
        // sign bit.
        EXPECT_EQ(screen.preview[0][0] & screen.preview[0][1] & screen.preview[1][0], -1);
        EXPECT_EQ(screen.preview_level, level);
    }
}

// The third and fourth entries of list 730 give columns and rows: -1 and 100000 fall back to 5 by
// 5, 15 by 11 is kept, and 16 with 0 falls back to 5 by 5 again.
TEST_F(LevelSelect, PreviewSizeOutsideTheBoardCountsAsAbsent) {
    ValueTable values;
    values.lists[730] = {400, 100, -1, 100000};
    EXPECT_EQ(read_level_select_layout(&values).preview_cols, 5);
    EXPECT_EQ(read_level_select_layout(&values).preview_rows, 5);
    values.lists[730] = {400, 100, 15, 11};
    EXPECT_EQ(read_level_select_layout(&values).preview_cols, 15);
    EXPECT_EQ(read_level_select_layout(&values).preview_rows, 11);
    values.lists[730] = {400, 100, 16, 0};
    EXPECT_EQ(read_level_select_layout(&values).preview_cols, 5);
    EXPECT_EQ(read_level_select_layout(&values).preview_rows, 5);
}

// Keys pushed while the help is up go to the help, not to the screen, so level, wins and row stay
// as they were. Escape at frame 20 closes the help with 0.
TEST_F(LevelSelect, HelpOverTheScreenKeepsItsStateAndPumpsTheLink) {
    ScriptedExchange exchange;
    LevelSelectScreen screen(args(&exchange, true));
    screen.update();
    const int pumps_before = exchange.pumps;
    test::EventScript script;
    script.at(1, test::key_down(SDLK_LEFT));
    script.at(2, test::key_down(SDLK_DOWN));
    script.at(3, test::key_down(SDLK_PAGEDOWN));
    script.at(20, test::key_down(SDLK_ESCAPE));
    const std::uint64_t frames_before = app_presented_frames();
    EXPECT_EQ(run_help_over_level_select(screen), 0);
    const auto frames = static_cast<int>(app_presented_frames() - frames_before);
    EXPECT_EQ(screen.level, 2);
    EXPECT_EQ(screen.wins, 3);
    EXPECT_EQ(screen.row, 0);
    EXPECT_FALSE(screen.dirty);
    // The link is pumped once for each presented frame of the help.
    EXPECT_EQ(exchange.pumps - pumps_before, frames);
    EXPECT_GE(frames, 20);
}

TEST_F(LevelSelect, GoldenPreviewsAndScreen) {
    SDL_Renderer* renderer = app->renderer.get();
    for (int level = -1; level < 11; ++level) {
        SCOPED_TRACE(level);
        app->level = level;
        // The seed is reset for each level, so every preview uses the same draws.
        app->app_seed = {11, 22, 33, 44};
        LevelSelectScreen screen(args());
        // Clearing to black first leaves only the preview in the compared picture.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        screen.build_preview();
        screen.draw_preview();
        const std::string name = level < 0 ? "random" : std::to_string(level);
        EXPECT_TRUE(
            test::matches_golden(renderer, "tests/app/golden/level_preview_" + name + ".png"));
    }
    app->level = 5;
    app->app_seed = {11, 22, 33, 44};
    LevelSelectScreen screen(args());
    // The whole screen is drawn with the wins row selected.
    screen.row = 1;
    screen.draw();
    EXPECT_TRUE(test::matches_golden(renderer, "tests/app/golden/level_select.png"));
}

}  // namespace
}  // namespace zephon::game
