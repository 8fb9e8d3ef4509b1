// The list menus of networked play, run as modal loops on the software renderer with events
// pushed as a player would: what each way out returns, the sounds, and pictures of both.
#include <gtest/gtest.h>

#include "netplay/list_menu.h"
#include "netplay/network_menus.h"
#include "netplay/screen_frame.h"
#include "tests/netplay/page_bed.h"

namespace zephon::game {
namespace {

using namespace netplay_test;
using test::mouse_button;

// The centre of a row, and of the "Done" button, of a menu as it is drawn.
struct MenuPoints {
    explicit MenuPoints(const BitmapFont& font, ListMenu menu) {
        menu.measure(font);
        layout = layout_list_box(font, menu.spec(font));
    }
    SDL_FPoint row(int i) const {
        return {static_cast<float>(layout.x + layout.rows_x + 10),
                static_cast<float>(layout.y + layout.rows_y + i * layout.row_h + 2)};
    }
    SDL_FPoint done() const {
        return {static_cast<float>(layout.x + layout.done_x + 4),
                static_cast<float>(layout.y + layout.done_y + 4)};
    }
    ListBoxLayout layout;
};

ListMenu network_rows(bool online) {
    ListMenu menu;
    menu.title = "NETWORK GAME";
    for (const NetworkGameRow& row : kNetworkGameRows)
        if (online || !row.online) menu.items.emplace_back(row.label);
    return menu;
}

class NetworkMenus : public ::testing::Test {
protected:
    PageBed bed;
};

TEST_F(NetworkMenus, WaysOutOfTheNetworkGameMenu) {
    // Without online play only the LAN rows remain, and the first of them hosts.
    bed.push(test::key_down(SDLK_RETURN));
    EXPECT_EQ(NetworkGameMenu::run(bed.context, false), 5);
    bed.push(test::key_down(SDLK_DOWN));
    bed.push(test::key_down(SDLK_RETURN));
    EXPECT_EQ(NetworkGameMenu::run(bed.context, false), 6);
    bed.push(test::quit_event());
    EXPECT_EQ(NetworkGameMenu::run(bed.context, true), 1);
    bed.sink.played.clear();
    bed.push(test::key_down(SDLK_ESCAPE));
    EXPECT_EQ(NetworkGameMenu::run(bed.context, true), 0);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});

    // Up on the first row stays there and still clicks; the fourth row browses.
    bed.sink.played.clear();
    bed.push(test::key_down(SDLK_UP));
    for (int i = 0; i < 3; ++i) bed.push(test::key_down(SDLK_DOWN));
    bed.push(test::key_down(SDLK_RETURN));
    EXPECT_EQ(NetworkGameMenu::run(bed.context, true), 7);
    EXPECT_EQ(bed.sink.played, (std::vector<int>{20, 20, 20, 20, 10}));
}

TEST_F(NetworkMenus, MousePressChoosesAtOnceAndDoneNeedsPressAndRelease) {
    const MenuPoints points(bed.font, network_rows(true));
    // A press on a row decides; the release and a later key stay queued for the next screen.
    bed.push(mouse_button(true, points.row(2)));
    bed.push(mouse_button(false, points.row(2)));
    bed.push(test::key_down(SDLK_ESCAPE));
    EXPECT_EQ(NetworkGameMenu::run(bed.context, true), 4);
    bed.sink.played.clear();
    EXPECT_EQ(NetworkGameMenu::run(bed.context, true), 0);  // the queued Escape

    // "Done" pressed and released elsewhere does nothing; pressed and released on it backs out.
    bed.sink.played.clear();
    bed.push(mouse_button(true, points.done()));
    bed.push(mouse_button(false, {5, 5}));
    bed.push(mouse_button(true, points.done()));
    bed.push(mouse_button(false, points.done()));
    EXPECT_EQ(NetworkGameMenu::run(bed.context, true), 0);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});
}

TEST_F(NetworkMenus, PlayerCountStartsFromTheClampedCount) {
    struct Case {
        int initial;
        int downs;
        int want;
    };
    for (const Case c : {Case{0, 0, 2}, Case{1, 0, 2}, Case{12, 0, 10}, Case{2, 3, 5}}) {
        int count = c.initial;
        bool closed = true;
        for (int i = 0; i < c.downs; ++i) bed.push(test::key_down(SDLK_DOWN));
        bed.push(test::key_down(SDLK_RETURN));
        EXPECT_TRUE(PlayerCountMenu::run(bed.context, count, closed)) << c.initial;
        EXPECT_EQ(count, c.want) << c.initial;
        EXPECT_FALSE(closed);
    }
    int count = 4;
    bool closed = false;
    bed.push(test::quit_event());
    EXPECT_FALSE(PlayerCountMenu::run(bed.context, count, closed));
    EXPECT_TRUE(closed);
    EXPECT_EQ(count, 4);
    bed.push(test::key_down(SDLK_ESCAPE));
    EXPECT_FALSE(PlayerCountMenu::run(bed.context, count, closed));
    EXPECT_FALSE(closed);
}

TEST_F(NetworkMenus, PicturesOfBothMenus) {
    bed.golden_then_dismiss("network_game_menu.png");
    NetworkGameMenu::run(bed.context, true);
    EXPECT_TRUE(bed.golden);
    bed.compared = false;
    bed.golden_then_dismiss("how_many_players.png");
    int count = 3;
    bool closed = false;
    PlayerCountMenu::run(bed.context, count, closed);
    EXPECT_TRUE(bed.golden);
}

TEST(ScreenFrame, ADisplayWithoutRefreshRatePacesAtSixtyHertz) {
    ScreenContext context;  // no window: no display to ask
    EXPECT_EQ(ScreenFrame(context).period_ns(), 16'666'666u);
}

}  // namespace
}  // namespace zephon::game
