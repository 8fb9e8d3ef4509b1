// This screens on installations with a file left out or cut short by the generator:
// the campaign picker and its notices, the level select with its preview, and the help over
// it. Nothing may crash, and the keys work as on a whole installation.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/app_clock.h"
#include "app/campaign.h"
#include "app/game_app.h"
#include "app/screens/level_select.h"
#include "tests/app_support/app_fixture.h"

namespace zephon::game {
namespace {

TEST(DamagedInstallation, CampaignLevelSelectAndHelpStillWork) {
    struct Case {
        const char* omit;
        const char* truncate;
        std::function<bool(GameApp&)> damaged;  // the damage as the program sees it
    };
    const Case cases[] = {
        {"DATA/ANI/MISC.ANI", "",
         [](GameApp& app) { return app.assets.misc.sequence("cursor1").empty(); }},
        {"DATA/RES/FIELD3.PCX", "",
         [](GameApp& app) { return app.assets.picture("FIELD3").texture == nullptr; }},
        {"DATA/RES/WINZ.PCX", "",
         [](GameApp& app) { return app.assets.picture("WINZ").texture == nullptr; }},
        {"", "FONT6.FON", [](GameApp& app) { return app.font.glyphs.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.omit) + c.truncate);
        test::VirtualClock clock;
        test::InstallCopy install(false, c.omit, c.truncate);
        std::unique_ptr<GameApp> app = test::make_app(install.path(), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
        app->seat_kind = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        app->app_seed = {1, 2, 3, 4};
        EXPECT_TRUE(c.damaged(*app));

        // The picker, the activation note and the prepare notice, each by its key; then the
        // failure box.
        const CampaignScreens screens{
            app->screen_context(), app->campaign_state(), app->match_backdrop(), {}};
        {
            test::EventScript script;
            for (std::uint64_t frame : {1, 3, 5}) script.at(frame, test::key_down(SDLK_RETURN));
            run_campaign_picker(screens);
            EXPECT_TRUE(app->round_list_active);
            EXPECT_EQ(app->campaign_name, "(Castle Siege)");
        }
        {
            test::EventScript script;
            script.at(2, test::key_down(SDLK_RETURN));
            EXPECT_EQ(show_campaign_failed(screens), 0);
        }

        // The level select: every stage's preview drawn on the way round, the help opened
        // and closed over it, and Enter once the lock is over.
        app->level = 2;
        LevelSelectArgs args{app->screen_context(), app->map_select_state(), NetSetupLink{},
                             nullptr};
        LevelSelectScreen screen(args);
        for (int step = 0; step < 12; ++step) {
            screen.key(SDLK_RIGHT);
            screen.draw();
        }
        EXPECT_EQ(screen.level, 2);
        {
            test::EventScript script;
            script.at(2, test::key_down(SDLK_ESCAPE));
            EXPECT_EQ(run_help_over_level_select(screen), 0);
        }
        screen.key(SDLK_RIGHT);
        app_delay_ms(1000);
        screen.key(SDLK_RETURN);
        EXPECT_TRUE(screen.accepted);
        EXPECT_EQ(app->level, 3);
        app->settings_dirty = false;  // nothing is saved into the copy
    }
}

}  // namespace
}  // namespace zephon::game
