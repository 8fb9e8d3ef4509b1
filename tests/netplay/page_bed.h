#pragma once
// A screen context over the software target and the generated installation, with its font
// built, a recording sound sink and the virtual clock: the bed of the netplay page and
// screen tests. Events are pushed into SDL's queue as a player would press them.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/app_clock.h"
#include "presentation/asset_store.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::game::netplay_test {

constexpr const char* kGoldenFolder = "tests/netplay/golden/";

class RecordingSink : public SoundSink {
public:
    void play(int group) override { played.push_back(group); }
    void play_exact(int, std::uint64_t) override {}
    void play_throttled(int, std::uint64_t) override {}
    bool chance(int) override { return false; }
    int random(int) override { return 0; }
    std::vector<int> played;
};

// A screen context over the software target and an installation, with its font built.
struct PageBed {
    explicit PageBed(const std::filesystem::path& install = test::pristine_install(false)) {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        store->open(target.renderer(), install);
        store->load_font_file(install);
        font.build(target.renderer(), store->font);
        context.assets = store.get();
        context.font = &font;
        context.sound = &sink;
        context.renderer = target.renderer();
    }
    ~PageBed() {
        set_frame_hook(nullptr);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void push(const SDL_Event& event) {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }
    // Compares the first presented frame with the golden image, then dismisses the page.
    void golden_then_dismiss(const std::string& name) {
        set_frame_hook([this, name](std::uint64_t) {
            if (!compared) {
                compared = true;
                golden = test::matches_golden(target.renderer(), kGoldenFolder + name, 2);
            }
            push(test::key_down(SDLK_RETURN));
        });
    }

    test::VirtualClock clock;
    test::SoftwareTarget target;
    std::unique_ptr<AssetStore> store = std::make_unique<AssetStore>();
    BitmapFont font;
    RecordingSink sink;
    ScreenContext context;
    bool compared = false;
    ::testing::AssertionResult golden = ::testing::AssertionFailure() << "no frame presented";
};

}  // namespace zephon::game::netplay_test
