// The loading steps of the start-up, after the window exists, with the loading screen
// showing their progress.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/loading_screen.h"
#include "data/platform/log.h"
#include "data/texts/match_config_builder.h"

namespace zephon::game {
namespace {

// The loading screen shows at most this many frames a second. A frame per progress report
// would cost the start-up a whole window's drawing and presentation for each report (the
// generated sample installation with its HD artwork makes 140), which is slow with a
// software OpenGL (Mesa on a machine without a GPU).
constexpr std::uint64_t kLoadingFrameNs = 1'000'000'000 / 30;

// Non-owning pointers into the application, alive only while the loading steps run.
struct BootLoader {
    GameApp* app;
    SDL_Renderer* renderer;
    AssetStore* assets;
    SpriteBank* sprites;
    BitmapFont* font;
    GamepadList* gamepads;
    AudioEngine* audio;
    std::optional<BoardView>* board_view;
    std::optional<PictureScreen>* picture_screen;
    sim::Tuning* tuning;
    Scheme* scheme;
    ValueTable* values;

    // When the last loading frame was shown, and with which message.
    std::optional<std::uint64_t> last_frame_ns;
    std::string last_message;

    const std::filesystem::path& folder() const { return app->options.install_path; }

    // One loading-screen frame, unless one with the same message was shown less than a
    // frame time ago and the step is not the last. The loading cannot be interrupted: events
    // that arrive meanwhile are dropped, but a quit request is remembered and ends the
    // program once it is loaded.
    void show_progress(const char* message, float fraction) {
        if (app->options.automated_run()) return;
        const std::uint64_t now = app_ticks_ns();
        if (last_frame_ns && message == last_message && fraction < 1.0f &&
            now - *last_frame_ns < kLoadingFrameNs) {
            return;
        }
        last_frame_ns = now;
        last_message = message;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) app->closed_while_loading = true;
        }
        const Picture& panel = assets->picture("WINZ");
        draw_loading_screen(renderer, *font, &panel, message, fraction);
    }

    // The end of each loading step is logged: bench/cold_start.py tells from these lines
    // where the start-up's time goes.
    bool decode_assets() {
        assets->load_font_file(folder());
        font->build(renderer, assets->font);
        assets->open(renderer, folder());
        show_progress("Loading data...", 0.0f);
        if (!assets->load_all(renderer, folder(),
                              [this](float p) { show_progress("Loading data...", 0.55f * p); })) {
            return false;
        }
        log_info("loaded: artwork");
        sprites->bind(*assets);
        refresh_gamepads(*gamepads);
        build_presentation();
        log_info("loaded: player colours");
        load_sound();
        return true;
    }

    void build_presentation() {
        const sim::MatchConfig config =
            build_match_config(*scheme, 2, 0, &values->values, false, false);
        *tuning = config.tuning;
        assets->set_fallback_tints(tuning->player_tint);
        assets->build_player_colours(tuning->player_tint, [this](float p) {
            show_progress("Loading data...", 0.55f + 0.45f * p);
        });
        sprites->bind(*assets);
        board_view->reset();
        board_view->emplace(renderer, assets, sprites, values);
        picture_screen->reset();
        picture_screen->emplace(assets, audio);
    }

    void load_sound() {
        // Automated runs have no audio.
        if (app->options.automated) return;
        const std::string message = assets->text(200, "Loading sound...");
        show_progress(message.c_str(), 0.0f);
        if (!audio->init(folder(),
                         [this, &message](float p) { show_progress(message.c_str(), p); })) {
            log_warn("audio unavailable, continuing silent");
        }
        log_info("loaded: sound");
    }
};

// The loading frames are presented without waiting for the display: one frame per progress
// report, each waiting for a refresh, would make the loading last as many refreshes as
// there are reports, whatever the work. The renderer's setting comes back afterwards.
class VsyncPause {
public:
    explicit VsyncPause(SDL_Renderer* renderer) : renderer_(renderer) {
        if (SDL_GetRenderVSync(renderer_, &saved_) && saved_ != 0) {
            SDL_SetRenderVSync(renderer_, 0);
        }
    }
    ~VsyncPause() {
        if (saved_ != 0) SDL_SetRenderVSync(renderer_, saved_);
    }
    VsyncPause(const VsyncPause&) = delete;
    VsyncPause& operator=(const VsyncPause&) = delete;

private:
    SDL_Renderer* renderer_;
    int saved_ = 0;
};

}  // namespace

bool GameApp::load_presentation() {
    BootLoader loader{this,
                      renderer.get(),
                      &assets,
                      &sprites,
                      &font,
                      &input.gamepads,
                      &audio,
                      &board_view,
                      &picture_screen,
                      &tuning,
                      &scheme,
                      &values,
                      {},
                      {}};
    const VsyncPause no_waits(renderer.get());
    return loader.decode_assets();
}

}  // namespace zephon::game
