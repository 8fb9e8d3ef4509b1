#pragma once
// What the screen tests share: the application booted on the sample installation (offscreen
// window, software renderer, virtual clock), a recording sound sink in the screen context,
// and key events pushed after given presented frames while a screen runs.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "presentation/input/gamepads.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/support/sample_install.h"

namespace zephon::game::testing {

using FrameEvents = std::vector<std::pair<std::uint64_t, SDL_Event>>;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = test::make_app(install(), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        set_report_hook([this](const std::string& where) { reports.push_back(where); });
    }
    void TearDown() override {
        set_report_hook(nullptr);
        set_frame_hook(nullptr);
        if (app) {
            close_gamepads(*app->screen_context().gamepads);
            app->settings_dirty = false;  // nothing is saved into the shared installation
        }
    }

    // The installation the application boots on; a fixture that writes into it gives a copy.
    virtual std::filesystem::path install() { return test::sample_install(false); }

    ScreenContext context() {
        ScreenContext c = app->screen_context();
        c.sound = &sink;
        return c;
    }
    // Runs `screen` with the events pushed after the given presented frames (counted from
    // the call); `each_frame` runs after every presented frame before the pushes.
    template <typename Screen>
    auto run(const FrameEvents& events, Screen screen,
             std::function<void(std::uint64_t)> each_frame = {}) {
        const std::uint64_t first = app_presented_frames();
        set_frame_hook([&](std::uint64_t frame) {
            frames = frame - first;
            if (each_frame) each_frame(frames);
            for (const auto& [at, event] : events) {
                if (at != frames) continue;
                SDL_Event copy = event;
                SDL_PushEvent(&copy);
            }
        });
        auto outcome = screen();
        set_frame_hook(nullptr);
        return outcome;
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(sink.calls.begin(), sink.calls.end(), call));
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
    RecordingSink sink;
    std::vector<std::string> reports;
    std::uint64_t frames = 0;
};

}  // namespace zephon::game::testing
