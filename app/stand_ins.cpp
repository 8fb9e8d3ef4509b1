// Stand-in bodies for functions that later parts of the program bring: each is deleted when
// its real definition lands. They do the least that keeps the program whole.
#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/net_hud.h"
#include "app/screens/help_loop.h"

namespace zephon::game {

// The help over the match: closes at once.
std::uint8_t run_help_over_match(const MatchHelpArgs&) { return 0; }

// The netplay overlay: nothing to draw until the netplay front end lands.
void draw_net_hud(SDL_Renderer*, BitmapFont*, const net::NetDiagnostics&, std::uint16_t) {}

namespace {

// Stands in for the title pages and the screens after them: the first title picture until
// the window is closed.
void show_title_until_closed(GameApp& app) {
    PictureScreen& page = *app.picture_screen;
    page.start(PicturePage{"VTLOGO", {}, 0, false, 2}, app_ticks_ms());
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return;
        }
        page.tick(app_ticks_ms());
        SDL_SetRenderDrawColor(app.renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(app.renderer.get());
        page.draw(app.renderer.get());
        app_present(app.renderer.get());
        app_delay_ms(16);
    }
}

}  // namespace

// The screen state machine: boots, runs, saves the settings; the exit code is 2 when no
// installation was given or found, 1 for any other failed start-up, else 0.
int GameApp::run() {
    if (!boot()) return options.install_path.empty() ? 2 : 1;
    int code = 0;
    if (!options.page_name.empty() || !options.menu_shot.empty() || options.automated) {
        code = run_automation();
    } else {
        show_title_until_closed(*this);
    }
    SettingsContext context = settings_context();
    save_settings(context);
    return code;
}

}  // namespace zephon::game
