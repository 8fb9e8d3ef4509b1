// The network match setup on the booted application (offscreen window, software renderer,
// virtual clock): the guest's screens follow a host exchange that the frame hook plays over
// an in-process pair; the host's wait for the acknowledgements; pictures of the wait, of the
// host-left message and of a guest's player setup mirroring the host's table.
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "net/match_config_sync.h"
#include "netplay/net_message.h"
#include "netplay/net_setup.h"
#include "netplay/net_setup_link.h"
#include "netplay/netplay_runner.h"
#include "tests/app_support/app_fixture.h"
#include "tests/net_support/link_net.h"
#include "tests/net_support/sample_match.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

constexpr const char* kGolden = "tests/netplay/golden/";

// The guest's end of the pair. It moves the pair's clock to the application's, and can
// close the window once its exchange has settled (inside the acknowledgement linger).
class GuestEnd final : public net::Transport {
public:
    GuestEnd(net::testing::LinkNet& net) : net_(net) {}
    void send(const std::uint8_t* data, std::size_t len) override {
        net_.endpoint(1).send(data, len);
    }
    bool receive(std::vector<std::uint8_t>& out) override {
        net_.set_now(static_cast<std::int64_t>(app_ticks_ms()));
        if (close_when_settled != nullptr &&
            close_when_settled->state == net::SyncState::Complete) {
            SDL_Event quit{};
            quit.type = SDL_EVENT_QUIT;
            SDL_PushEvent(&quit);
            close_when_settled = nullptr;
        }
        return net_.endpoint(1).receive(out);
    }
    net::TransportKind kind() const override { return net::TransportKind::Direct; }
    const net::MatchConfigSync* close_when_settled = nullptr;

private:
    net::testing::LinkNet& net_;
};

class NetSetup : public ::testing::Test {
protected:
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        runner = std::make_unique<NetplayRunner>(app->netplay_seams());
        runner->seams.screen_context = [this] {
            ScreenContext c = app->screen_context();
            c.sound = &sink;
            return c;
        };
    }
    void TearDown() override {
        set_frame_hook(nullptr);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        if (app) app->settings_dirty = false;
    }
    // The host's side, stepped once per presented frame by `host_frame`.
    void play_host(std::function<void(std::uint64_t)> host_frame) {
        const std::uint64_t first = app_presented_frames();
        set_frame_hook([this, first, host_frame](std::uint64_t frame) {
            net.set_now(static_cast<std::int64_t>(app_ticks_ms()));
            host_frame(frame - first);
            host_sync.step(static_cast<std::int64_t>(app_ticks_ms()));
        });
    }
    void publish_host_table() {
        std::array<std::int32_t, 10> kinds{2, 4, 1, 1, 0, 0, 0, 0, 0, 0}, devices{}, teams{};
        teams = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
        bool team_play = true;
        const std::string no_name;
        host_link.send_seats(SeatTableView{kinds.data(), devices.data(), teams.data(), &team_play},
                             MapChoice{-1, &no_name, 0});
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<NetplayRunner> runner;
    testing::RecordingSink sink;
    net::testing::LinkNet net{2, 3};
    net::MatchConfigSync host_sync{&net.endpoint(0), true, 0x001, 0x003, kSetupTimeoutMs};
    SyncSetupExchange host_exchange{host_sync, 0x001, 0x002};
    NetSetupLink host_link{&host_exchange, 0x001, 0x002, true};
    GuestEnd guest_end{net};
    net::MatchConfigSync guest_sync{&guest_end, false, 0x002, 0x003, kSetupTimeoutMs};
    SyncSetupExchange guest_exchange{guest_sync, 0x002, 0x001};
    NetSetupLink guest_link{&guest_exchange, 0x002, 0x001, false};
};

TEST_F(NetSetup, GuestFollowsTheHostAndGetsItsTeamPlayFlagBack) {
    app->team_play = false;
    const sim::MatchConfig config = net::testing::sample_match_config(4, 0x1234);
    bool golden_taken = false;
    ::testing::AssertionResult golden = ::testing::AssertionFailure() << "no picture";
    play_host([&](std::uint64_t frame) {
        if (frame == 1) publish_host_table();
        if (frame == 20) {
            // The guest has followed the table for a while: its seat is KEYBOARD 0, the
            // host's OTHER, the computers COMPUTER, with the host's teams.
            golden = test::matches_golden(app->renderer.get(),
                                          std::string(kGolden) + "guest_player_setup.png", 2);
            golden_taken = true;
            host_sync.set_config(config);
        }
    });
    const SetupResult result = runner->guest_setup(guest_link, guest_sync, nullptr);
    EXPECT_EQ(result.result, 0);
    EXPECT_EQ(result.config, config);
    // What the guest acknowledged goes with it, for its first round to go on acknowledging.
    EXPECT_EQ(result.receipt, guest_sync.receipt());
    EXPECT_TRUE(result.receipt.has_value());
    EXPECT_TRUE(golden_taken);
    EXPECT_TRUE(golden);
    EXPECT_EQ(app->seat_kind, (SeatInts{4, 2, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(app->team_play);
    // The linger kept acknowledging: the host's exchange is complete.
    for (int i = 0; i < 3; ++i) host_sync.step(static_cast<std::int64_t>(app_ticks_ms()));
    EXPECT_EQ(host_sync.state, net::SyncState::Complete);
}

TEST_F(NetSetup, GuestClosingTheWindowDuringTheLingerGivesTwelve) {
    const sim::MatchConfig config = net::testing::sample_match_config(2, 0x99);
    guest_end.close_when_settled = &guest_sync;
    play_host([&](std::uint64_t frame) {
        if (frame == 1) publish_host_table();
        if (frame == 5) host_sync.set_config(config);
    });
    EXPECT_EQ(runner->guest_setup(guest_link, guest_sync, nullptr).result, 12);
    EXPECT_EQ(guest_end.close_when_settled, nullptr);  // the close came after settling
}

TEST_F(NetSetup, GuestFollowsIntoTheLevelSelectAndSeesTheHostLeave) {
    // The guest's exchange gives up after one second here rather than thirty.
    net::MatchConfigSync quick_sync{&guest_end, false, 0x002, 0x003, 1000};
    SyncSetupExchange quick_exchange{quick_sync, 0x002, 0x001};
    NetSetupLink quick_link{&quick_exchange, 0x002, 0x001, false};
    std::vector<std::string> screens;
    set_report_hook([&](const std::string& where) { screens.push_back(where); });
    bool dismissed = false;
    play_host([&](std::uint64_t frame) {
        if (frame == 1) publish_host_table();
        if (frame == 10) {
            const std::string name = "HOST LEVEL";
            host_link.send_map_choice(MapChoice{3, &name, 2});
        }
        // From frame 20 the host is silent.
        if (frame == 20) host_sync.state = net::SyncState::TimedOut;
        if (quick_sync.state == net::SyncState::TimedOut && !dismissed) {
            dismissed = true;
            SDL_Event key = test::key_down(SDLK_RETURN);
            SDL_PushEvent(&key);
        }
    });
    EXPECT_EQ(runner->guest_setup(quick_link, quick_sync, nullptr).result, 1);
    set_report_hook(nullptr);
    EXPECT_EQ(screens, (std::vector<std::string>{"player setup", "screen LevelSelect",
                                                 "screen NetMessage"}));
    EXPECT_TRUE(dismissed);
}

TEST_F(NetSetup, HostWaitForTheGuests) {
    // The guest's acknowledgements end the wait.
    play_host([&](std::uint64_t) { guest_sync.step(static_cast<std::int64_t>(app_ticks_ms())); });
    host_sync.set_config(net::testing::sample_match_config(2, 5));
    EXPECT_EQ(runner->await_guests(host_link, nullptr), 0);
    set_frame_hook(nullptr);

    // Already settled: 0 at once, nothing drawn.
    const std::uint64_t frames = app_presented_frames();
    EXPECT_EQ(runner->await_guests(host_link, nullptr), 0);
    EXPECT_EQ(app_presented_frames(), frames);

    // Escape backs out with a click; a closed window gives 12.
    host_sync.state = net::SyncState::ConfigSent;
    SDL_Event key = test::key_down(SDLK_ESCAPE);
    SDL_PushEvent(&key);
    EXPECT_EQ(runner->await_guests(host_link, nullptr), 1);
    EXPECT_EQ(sink.calls.back(), "play 20");
    SDL_Event quit = test::quit_event();
    SDL_PushEvent(&quit);
    EXPECT_EQ(runner->await_guests(host_link, nullptr), 12);

    // A lost exchange shows the message, then backs out.
    host_sync.state = net::SyncState::TimedOut;
    set_frame_hook([](std::uint64_t) {
        SDL_Event enter = test::key_down(SDLK_RETURN);
        SDL_PushEvent(&enter);
    });
    EXPECT_EQ(runner->await_guests(host_link, nullptr), 1);
}

TEST_F(NetSetup, PicturesOfTheWaitAndOfTheHostLeaving) {
    ScreenContext context = runner->seams.screen_context();
    std::uint32_t counter = 2;
    draw_guest_wait(context, "GLUE3", &counter);
    EXPECT_EQ(counter, 3u);
    EXPECT_TRUE(
        test::matches_golden(app->renderer.get(), std::string(kGolden) + "await_guests.png", 2));
    ::testing::AssertionResult golden = ::testing::AssertionFailure() << "no frame";
    set_frame_hook([&](std::uint64_t) {
        golden =
            test::matches_golden(app->renderer.get(), std::string(kGolden) + "host_left.png", 2);
        SDL_Event key = test::key_down(SDLK_SPACE);
        SDL_PushEvent(&key);
    });
    EXPECT_EQ(show_net_message(context, "NETWORK ERROR", "THE HOST LEFT THE GAME"), 1);
    EXPECT_TRUE(golden);
}

}  // namespace
}  // namespace zephon::game
