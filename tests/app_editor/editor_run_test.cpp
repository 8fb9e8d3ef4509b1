// One whole editing run as a user makes it, from the main menu's six Ctrl+E to a saved scheme,
// and the program then playing that scheme from its command line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/editor/scheme_editor_session.h"
#include "app/screens/scheme_file_picker.h"
#include "data/texts/scheme.h"
#include "presentation/sprites/sprite_bank.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/support/child_process.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;
using test::key_down;
using testing::click;
using testing::text_event;
using testing::typed_key;

// The middle of board cell (c, r) in window coordinates (the window is 640 x 480).
float cell_x(int c) { return 20.0f + 40.0f * static_cast<float>(c) + 20.0f; }
float cell_y(int r) { return 68.0f + 36.0f * static_cast<float>(r) + 18.0f; }

std::vector<SDL_Event> backspaces(std::size_t n) {
    return std::vector<SDL_Event>(n, key_down(SDLK_BACKSPACE));
}

struct Painted {
    int c, r;
};
constexpr Painted kSolids[] = {{2, 2}, {4, 2}, {2, 4}};

class EditorRun : public testing::EditorTest {};

TEST_F(EditorRun, FromTheMainMenuToAPlayedScheme) {
    const std::string unnamed = app->assets.text(729, "UNNAMED");
    testing::StepScript script;
    std::vector<SDL_Event> six_ctrl_e(6, key_down(SDLK_E, SDL_KMOD_LCTRL));
    std::vector<SDL_Event> paint = typed_key(SDLK_2, "2");
    for (const Painted& p : kSolids) paint.push_back(click(cell_x(p.c), cell_y(p.r)));
    std::vector<SDL_Event> name = backspaces(unnamed.size());
    name.push_back(text_event("Probe Map"));
    name.push_back(key_down(SDLK_RETURN));
    std::vector<SDL_Event> file = backspaces(std::string("Probe Map").size());
    file.push_back(text_event("probe"));
    file.push_back(key_down(SDLK_RETURN));
    script.then(six_ctrl_e)
        .then(typed_key(SDLK_2, "2"))  // a new scheme
        .then(paint)
        .then({key_down(SDLK_EQUALS), click(cell_x(6), cell_y(6), SDL_BUTTON_RIGHT),
               key_down(SDLK_T), key_down(SDLK_MINUS), key_down(SDLK_T)})
        .then({key_down(SDLK_D), key_down(SDLK_BACKSPACE), key_down(SDLK_BACKSPACE),
               key_down(SDLK_0), key_down(SDLK_RETURN)})
        .then(typed_key(SDLK_N, "n"))
        .then(name)
        .then(typed_key(SDLK_P, "p"))
        .then({key_down(SDLK_DOWN), key_down(SDLK_E), key_down(SDLK_3), key_down(SDLK_RETURN),
               key_down(SDLK_N), key_down(SDLK_Y), key_down(SDLK_4), key_down(SDLK_RETURN),
               key_down(SDLK_ESCAPE)})
        .then(key_down(SDLK_ESCAPE))
        .then(typed_key(SDLK_Y, "y"))
        .then(file)
        .then(key_down(SDLK_ESCAPE))  // leaves the editor's menu
        .then(test::quit_event());    // and the main menu
    testing::FrameEvents events = script.events();
    const ScreenResult result = run(events, [&] { return app->run_screen(ScreenId::MainMenu); });
    EXPECT_EQ(result.outcome, kOutcomeWindowClosed);

    // What the editor should have made, step by step on a document of its own.
    SchemeDocument want;
    const SchemeStartTable table = read_start_table(app->values);
    want.reset(15, 11, &table);
    want.name = "Probe Map";
    for (const Painted& p : kSolids) want.set_cell(p.c, p.r, CellKind::Solid);
    want.set_start(1, 6, 6);
    want.toggle_team(1);
    want.toggle_team(0);
    want.set_density(0);
    want.powerups[1] = SchemePowerup{1, 3, 1, 4, 0, ""};
    const Scheme expected = want.to_scheme();

    const fs::path saved = schemes() / "probe.SCH";
    ASSERT_TRUE(fs::is_regular_file(saved));
    Scheme on_disk = read_scheme(saved);
    Scheme given = expected;
    for (SchemeStart& s : given.starts) s.has_flag = true;  // the writer always writes it
    EXPECT_EQ(on_disk, given);
    EXPECT_EQ(app->scheme, expected);
    EXPECT_EQ(app->options.scheme_path, saved);

    SchemeFilePicker picker(&app->assets, &app->font);
    picker.enter(schemes(), "GLUE0");
    const auto it = std::find(picker.list.entries.begin(), picker.list.entries.end(), saved);
    ASSERT_NE(it, picker.list.entries.end());
    EXPECT_EQ(picker.row_label(static_cast<int>(it - picker.list.entries.begin())),
              "PROBE.SCH: Probe Map");

    // The stage slots point at the stage textures the editor loaded, not at freed ones.
    const FrameList solid = app->assets.stage_tiles.sequence("tile 0 solid");
    ASSERT_FALSE(solid.empty());
    ASSERT_FALSE(app->sprites.slots[SpriteBank::kStageSolid].empty());
    EXPECT_EQ(app->sprites.slots[SpriteBank::kStageSolid][0].texture, solid[0].texture);

    // The program plays the saved scheme.
    const fs::path shot = copy / "shot.bmp";
    test::ChildOptions options;
    options.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    options.limit_s = 120;
    test::ChildProcess program(
        {ZEPHON_PROGRAM, copy.path().string(), saved.string(), "--demo", "3", shot.string()},
        options);
    program.close_input();
    const std::string line = program.read_line();
    program.read_to_end();
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(line.rfind("demo: 3 ticks", 0), 0u) << line;
    SDL_Surface* image = SDL_LoadBMP(shot.string().c_str());
    ASSERT_NE(image, nullptr);
    // The logical screen itself, or the window twice its size where a renderer draws there.
    ASSERT_TRUE(image->w == 640 || image->w == 1280) << image->w;
    const int scale = image->w / 640;
    const auto pixel = [&](int c, int r, int dx, int dy) {
        Uint8 red = 0, green = 0, blue = 0, alpha = 0;
        SDL_ReadSurfacePixel(image, scale * (20 + 40 * c + dx), scale * (68 + 36 * r + dy), &red,
                             &green, &blue, &alpha);
        return (red << 16) | (green << 8) | blue;
    };
    // Each painted cell looks like a pillar of the board (cell 9, 5) and not like the
    // empty cell beside it.
    for (const Painted& p : kSolids) {
        bool differs_from_empty = false;
        for (const auto& [dx, dy] : {std::pair{8, 8}, {20, 18}, {32, 28}, {12, 26}}) {
            EXPECT_EQ(pixel(p.c, p.r, dx, dy), pixel(9, 5, dx, dy)) << p.c << "," << p.r;
            differs_from_empty |= pixel(p.c, p.r, dx, dy) != pixel(p.c, p.r + 1, dx, dy);
        }
        EXPECT_TRUE(differs_from_empty) << p.c << "," << p.r;
    }
    SDL_DestroySurface(image);
}

}  // namespace
}  // namespace zephon::game
