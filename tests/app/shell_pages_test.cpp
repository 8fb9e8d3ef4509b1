// The between-round pages, the title page, the main menu and the results screen on one
// booted application: gates, gamepad buttons, window closes and pacing on the virtual
// clock, and golden images drawn into a 640 x 480 target.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "app/automation.h"
#include "app/frame_pacing.h"
#include "app/game_app.h"
#include "app/round_outcome.h"
#include "app/screens/main_menu.h"
#include "app/screens/results_screen.h"
#include "app/screens/slide_runner.h"
#include "sim/world.h"
#include "tests/app_support/app_fixture.h"
#include "tests/app_support/round_gates.h"
#include "tests/foundation/temp_folder.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

using Sounds = std::vector<std::string>;
using test::key_down;

// One application is booted once for the whole suite and shared by every test, so a test that
// changes its world, scores or options must leave them usable for the next. Per-test state is the
// recording sink, the picture page fed by it and a context rebuilt in SetUp.
class ShellPages : public ::testing::Test {
protected:
    // The install copy is made first because make_app takes its path. release hands the raw
    // pointer to the static, which TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        install_ = new test::InstallCopy(false);
        clock_ = new test::VirtualClock();
        app_ = test::make_app(install_->path()).release();
        ASSERT_TRUE(app_->boot());
        // Presents scale the logical screen up in software; at the logical size they cost
        // little, and these pages run thousands of frames.
        test::resize_window(*app_, 640, 480);
    }
    static void TearDownTestSuite() {
        delete app_;
        delete clock_;
        delete install_;
    }
    // Also called by hand at the start of each case in the looping tests. Flushing drops events
    // left over from an earlier loop, such as an unread quit. The context is then copied afresh
    // from the app before sound and the picture screen are pointed at this fixture's sink and
    // page.
    void SetUp() override {
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        context = app_->screen_context();
        context.sound = &sink;
        context.picture_screen = &page;
    }

    // A fixed round: seats present as given, winner by the living seats.
    void fixed_world(std::initializer_list<int> present, std::initializer_list<int> alive) {
        sim::World& world = app_->simulation.world;
        // Every seat is cleared first so seats from an earlier round don't linger. For example,
        // fixed_world({0, 1}, {0}) leaves seats 0 and 1 present and only seat 0 alive; seat
        // numbers index players unchecked.
        for (auto& p : world.players) p.present = p.alive = 0;
        for (int s : present) world.players[static_cast<std::size_t>(s)].present = 1;
        for (int s : alive) world.players[static_cast<std::size_t>(s)].alive = 1;
    }

    // Builds results arguments from the current context and the app's scoreboard state, gated by
    // gate; a nullptr gate gives an ungated results screen.
    ResultsArgs results_args(NetRoundGate* gate) {
        ResultsArgs args{context, app_->scoreboard_state()};
        args.scoreboard.gate = gate;
        return args;
    }

    // Draws into a 640 x 480 target texture in place of the window.
    struct Target {
        // Binding in the constructor and unbinding before the destroy in the destructor keep the
        // renderer from pointing at a destroyed texture once the Target leaves scope.
        explicit Target(SDL_Renderer* r) : renderer(r) {
            texture =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
            SDL_SetRenderTarget(r, texture);
        }
        ~Target() {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_DestroyTexture(texture);
        }
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };

    static test::InstallCopy* install_;
    static test::VirtualClock* clock_;
    static GameApp* app_;
    testing::RecordingSink sink;
    // Declared after sink, so the sink's address comes from an already-built member.
    PictureScreen page{&app_->assets, &sink};
    ScreenContext context;
};

test::InstallCopy* ShellPages::install_ = nullptr;
test::VirtualClock* ShellPages::clock_ = nullptr;
GameApp* ShellPages::app_ = nullptr;

TEST_F(ShellPages, GatedSlidesAndResults) {
    struct Case {
        const char* name;
        bool locked;
        int ready_after;
        bool abort;
        SDL_Keycode key;
        int keys;
        std::uint8_t result;
    };
    // Each case sets up the scripted gate from locked, ready_after and abort, presses key keys
    // times, and expects result. In the second case, one Return with a gate that becomes ready
    // after one press gives 0; the other cases end with 1, by Esc or by the gate's abort.
    const Case cases[] = {
        {"locked, then Esc", true, -1, false, SDLK_X, 3, 1},
        {"ready after a press", false, 1, false, SDLK_RETURN, 1, 0},
        {"aborted", false, -1, true, SDLK_X, 0, 1},
        {"Esc with an open gate", false, -1, false, SDLK_ESCAPE, 1, 1},
    };
    for (const bool results : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(results ? "results: " : "slide: ") + c.name);
            SetUp();
            fixed_world({0, 1}, {0});
            test::ScriptedGate gate;
            gate.is_locked = c.locked;
            gate.ready_after = c.ready_after;
            gate.abort = c.abort;
            test::EventScript script;
            // Each press gets its own frame: with keys 3, the X presses land on frames 2, 3 and 4.
            for (int k = 0; k < c.keys; ++k) script.at(2 + k, key_down(c.key));
            // Long past the page's time-out and the results' six seconds.
            // Frames of 16.7 ms on a slide, 2 ms on the results.
            if (c.locked) script.at(results ? 3200 : 400, key_down(SDLK_ESCAPE));
            // The quit at frame 4000 bounds every case; a quit returns 12, and no case here
            // expects that value.
            script.at(4000, test::quit_event());
            // Starts the elapsed-time check for the locked cases. Esc at frame 400 on a slide
            // comes after about 400 × 16.7 ≈ 6680 ms; at frame 3200 on the results it comes after
            // 3200 × 2 = 6400 ms; both are past 6000.
            const std::uint64_t start = app_ticks_ms();
            std::uint8_t r = 0;
            if (results) {
                ResultsArgs args = results_args(&gate);
                r = run_results_screen(args);
            } else {
                r = run_slide(context, PicturePage{"DRAW", {}, 1000, true, 0}, &gate);
            }
            EXPECT_EQ(r, c.result);
            // Only the gate that becomes ready after one press records a press; the locked case's
            // three X presses leave the count at 0.
            EXPECT_EQ(gate.presses, c.ready_after > 0 ? 1 : 0);
            Sounds expected;
            // Each non-Esc press sounds play 20, followed by play 40 while the gate is locked. For
            // the locked case that gives 20, 40 three times over before the time-out and Esc
            // sounds are appended.
            for (int k = 0; k < c.keys && c.key != SDLK_ESCAPE; ++k) {
                expected.push_back("play 20");
                if (c.locked) expected.push_back("play 40");
            }
            Sounds got = sink.take();
            if (c.locked) {
                EXPECT_GE(app_ticks_ms() - start, 6000u);  // the page outlived its time-out
                // The slide's own time-out still sounds (click and accept); Esc clicks and
                // accepts on a slide, clicks on the results.
                if (!results) expected.insert(expected.end(), {"play 20", "play 10"});
                expected.push_back("play 20");
                if (!results) expected.push_back("play 10");
            } else if (c.key == SDLK_ESCAPE) {
                expected = results ? Sounds{"play 20"} : Sounds{"play 20", "play 10"};
            }
            EXPECT_EQ(got, expected);
            // Every case, including the aborted one with no keys, must have pumped the gate at
            // least once.
            EXPECT_GT(gate.pumps, 0);
        }
    }
}

// A virtual gamepad stands in for a real pad. The frame hook presses its South button on the first
// frame only, and SDL_UpdateJoysticks turns the new button state into events at once so the slide
// can see the press.
TEST_F(ShellPages, AGamepadButtonIsEnterOnASkippableSlide) {
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
    ASSERT_NE(id, 0u) << SDL_GetError();
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_Joystick* joystick = SDL_GetGamepadJoystick(pad);
    // Drops the events produced by attaching and opening the pad, so only the button press reaches
    // the slide.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    bool pressed = false;
    set_frame_hook([&](std::uint64_t) {
        if (pressed) return;
        pressed = true;
        SDL_SetJoystickVirtualButton(joystick, SDL_GAMEPAD_BUTTON_SOUTH, true);
        SDL_UpdateJoysticks();
    });
    const std::uint8_t r = run_slide(context, PicturePage{"TITLE", {}, 0, true, 0}, nullptr);
    // The hook is global and captures locals by reference, so it is cleared before they go out of
    // scope.
    set_frame_hook(nullptr);
    EXPECT_EQ(r, 0);
    // The same click-and-accept pair that an accept sounds on a slide in GatedSlidesAndResults.
    EXPECT_EQ(sink.take(), (Sounds{"play 20", "play 10"}));
    SDL_CloseGamepad(pad);
    SDL_DetachVirtualJoystick(id);
}

TEST_F(ShellPages, AQuitEndsAtOnceWithNoFurtherFrame) {
    // On both the slide and the results screen, with two living seats and no gate, a quit queued
    // for frame 3 must return 12 with exactly three presents counted from before.
    for (const bool results : {false, true}) {
        SetUp();
        fixed_world({0, 1}, {0, 1});
        test::EventScript script;
        script.at(3, test::quit_event());
        const std::uint64_t before = app_presented_frames();
        std::uint8_t r = 0;
        if (results) {
            ResultsArgs args = results_args(nullptr);
            r = run_results_screen(args);
        } else {
            r = run_slide(context, PicturePage{"TITLE", {}, 0, false, 2}, nullptr);
        }
        EXPECT_EQ(r, 12);
        EXPECT_EQ(app_presented_frames() - before, 3u) << results;
    }
}

TEST_F(ShellPages, SlidePacingOnTheVirtualClock) {
    // This is the display period as made usable by the pacing code; every expected gap below is a
    // whole multiple of it.
    const std::uint64_t period = usable_period(display_period_ns(app_->window.get()));
    std::vector<std::uint64_t> presented;
    // Records the virtual time at each present. After the fifth it sleeps three periods so the
    // sixth comes late; after the ninth it queues a quit so the slide stops at nine presents.
    set_frame_hook([&](std::uint64_t) {
        presented.push_back(app_ticks_ns());
        // Frame 5 runs three periods late.
        if (presented.size() == 5) app_delay_ns(3 * period);
        if (presented.size() == 9) {
            SDL_Event quit = test::quit_event();
            SDL_PushEvent(&quit);
        }
    });
    const std::uint64_t start = app_ticks_ns();
    run_slide(context, PicturePage{"TITLE", {}, 0, false, 2}, nullptr);
    set_frame_hook(nullptr);
    ASSERT_EQ(presented.size(), 9u);
    // Early frames sleep once, to their deadline: one period apart from the start.
    EXPECT_EQ(presented[0], start);
    for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(presented[k] - presented[k - 1], period) << k;
    // The late frame: no sleep, the next deadline one period from then, no catching up.
    EXPECT_EQ(presented[5] - presented[4], 3 * period);
    for (std::size_t k = 6; k < 9; ++k) EXPECT_EQ(presented[k] - presented[k - 1], period) << k;
}

TEST_F(ShellPages, GoldenTitleAndMenu) {
    SDL_Renderer* r = app_->renderer.get();
    // Everything below draws into the Target's texture, so each golden compares a 640 x 480
    // picture whatever the window's size.
    Target target(r);
    page.start(PicturePage{"TITLE", {}, 7000, true, 0}, 0);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    page.draw(r);
    EXPECT_TRUE(test::matches_golden(r, "tests/app/golden/title.png"));

    std::int32_t selected = 0;
    std::uint64_t last_input = 0;
    std::int32_t count = 0;
    // The menu reads and writes its selection, last-input time and counter through these locals,
    // and everything else directly in the shared app's state.
    MainMenuArgs args{context,
                      &selected,
                      &last_input,
                      &count,
                      &app_->attract_mode,
                      &app_->attract_saved,
                      &app_->app_seed[1],
                      &app_->seat_kind,
                      &app_->seat_device,
                      &app_->team_of,
                      &app_->level,
                      &app_->team_play};
    MainMenu menu = MainMenu::make(args);
    menu.draw_frame();
    EXPECT_TRUE(test::matches_golden(r, "tests/app/golden/main_menu.png"));
    // Read before the automation shot, which draws with the same renderer, so first holds the
    // interactive menu's frame.
    SDL_Surface* first = SDL_RenderReadPixels(r, nullptr);
    ASSERT_NE(first, nullptr);

    // The automation's menu shot is the same picture, pixel for pixel.
    const TempFolder shot_folder;
    const std::filesystem::path shot = shot_folder.path() / "menu.bmp";
    app_->options.menu_shot = shot;
    const AutomationContext automation{
        app_, r, &app_->assets, &app_->font, &app_->values, &app_->simulation, nullptr, nullptr};
    ASSERT_EQ(run_menu_shot(automation), 0);
    // Cleared so the shared app writes no shot in later tests.
    app_->options.menu_shot.clear();
    SDL_Surface* saved = SDL_LoadBMP(shot.string().c_str());
    ASSERT_NE(saved, nullptr) << SDL_GetError();
    // Both surfaces are converted to one 32-bit format so the BMP's layout and alpha byte don't
    // count. Rows are stepped by pitch / 4 because a row may be padded beyond w pixels.
    SDL_Surface* a = SDL_ConvertSurface(first, SDL_PIXELFORMAT_XRGB8888);
    SDL_Surface* b = SDL_ConvertSurface(saved, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    int differ = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const Uint32*>(a->pixels) + y * a->pitch / 4;
        const auto* pb = static_cast<const Uint32*>(b->pixels) + y * b->pitch / 4;
        for (int x = 0; x < a->w; ++x) differ += pa[x] != pb[x] ? 1 : 0;
    }
    EXPECT_EQ(differ, 0);
    for (SDL_Surface* s : {first, saved, a, b}) SDL_DestroySurface(s);

    menu.exit_question = true;
    // The selection is set before drawing the exit question, fixing which choice the golden shows.
    selected = 6;
    menu.draw_frame();
    EXPECT_TRUE(test::matches_golden(r, "tests/app/golden/main_menu_exit.png"));
}

TEST_F(ShellPages, GoldenResults) {
    SDL_Renderer* r = app_->renderer.get();
    Target target(r);
    GameApp& app = *app_;
    // Four players, seat 2 has won the match.
    fixed_world({0, 1, 2, 3}, {2});
    // With wins_needed at 2, seat 2's two wins give it the match; it is also the only living seat.
    app.wins = {1, 0, 2, 1};
    app.kills = {2, 0, 4, 1};
    app.wins_needed = 2;
    app.team_play = false;
    app.settings.win_by_kills = false;
    ResultsArgs args = results_args(nullptr);
    ResultsScreen screen = open_results_screen(args);
    EXPECT_EQ(screen.match_winner, 2);
    screen.draw();
    EXPECT_TRUE(test::matches_golden(r, "tests/app/golden/results_players.png"));

    // Three teams of five present players; nobody has won the match yet.
    fixed_world({0, 1, 2, 3, 4}, {0, 3});
    app.team_play = true;
    // Seats split into three teams: 0 and 3, 1 and 4, and 2 alone.
    app.team_of = {0, 1, 2, 0, 1};
    app.wins = {1, 0, 1, 1, 0};
    args = results_args(nullptr);
    screen = open_results_screen(args);
    EXPECT_TRUE(screen.teams_shown);
    EXPECT_EQ(screen.match_winner, -1);
    screen.draw();
    EXPECT_TRUE(test::matches_golden(r, "tests/app/golden/results_teams.png"));
    // Put back for the other tests on the shared app.
    app.team_play = false;
    app.team_of = {};
}

// Without the pointer animation the menu shows a bar that blinks every eight frames; with an
// empty font the exit question still lays out and no text is drawn.
TEST(ShellPagesDamaged, BlinkingBarAndNoFont) {
    // Uses its own install and app, not the fixture's, because this test removes the pointer
    // animation and truncates the font file before booting.
    test::InstallCopy install(false);
    install.remove("DATA/ANI/TRIGANIM.ANI");
    install.truncate("FONT6.FON");
    test::VirtualClock clock;
    auto app = test::make_app(install.path());
    ASSERT_TRUE(app->boot());
    SDL_Renderer* r = app->renderer.get();
    // Bound by hand rather than through Target, and unbound before it is destroyed at the end.
    SDL_Texture* texture =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
    SDL_SetRenderTarget(r, texture);
    std::int32_t selected = 2;
    std::uint64_t last_input = 0;
    std::int32_t count = 0;
    // Only the context and the three counters are given; the other MainMenuArgs fields keep their
    // defaults.
    MainMenuArgs args{app->screen_context(), &selected, &last_input, &count};
    MainMenu menu = MainMenu::make(args);
    // Reads back the whole target, converts it to XRGB8888 so values compare across frames, and
    // samples the pixel at row 140 + 76 + 5 = 221, column 332 + 100 = 432.
    auto bar_pixel = [&] {
        SDL_Surface* s = SDL_RenderReadPixels(r, nullptr);
        SDL_Surface* c = SDL_ConvertSurface(s, SDL_PIXELFORMAT_XRGB8888);
        const Uint32 p =
            static_cast<const Uint32*>(c->pixels)[(140 + 2 * 38 + 5) * c->pitch / 4 + 332 + 100];
        SDL_DestroySurface(s);
        SDL_DestroySurface(c);
        return p;
    };
    std::vector<Uint32> seen;
    // Seventeen frames cover two eight-frame phases and the first frame of a third, so frames 8
    // and 16 are where the bar changes.
    for (int frame = 0; frame < 17; ++frame) {
        menu.draw_frame();
        seen.push_back(bar_pixel());
    }
    EXPECT_EQ(seen[0], seen[7]);
    EXPECT_NE(seen[7], seen[8]);  // bit 3 of the counter
    EXPECT_EQ(seen[8], seen[15]);
    EXPECT_EQ(seen[16], seen[0]);
    // The truncated font loads with no glyphs.
    EXPECT_TRUE(app->font.glyphs.empty());
    menu.exit_question = true;
    menu.draw_frame();  // the question's box without text
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(texture);
}

}  // namespace
}  // namespace zephon::game
