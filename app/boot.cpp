// Start-up up to the loading steps: seeds, the installation, the settings, SDL with the
// window and renderer.
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "app/game_app.h"
#include "app/global_hotkeys.h"
#include "app/long_lines.h"
#include "data/platform/case_path.h"
#include "data/platform/log.h"
#include "data/settings/game_dir.h"
#include "data/settings/text_lines.h"
#include "presentation/icon_surface.h"
#include "presentation/input/xinput_hold.h"
#include "presentation/logical_screen.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kAutomatedSeed = 0xD3701234;

// The message box's lines are broken at this many characters, so that a long path still
// fits the screen; the help text's own lines are all shorter.
constexpr std::size_t kBoxColumns = 64;

constexpr const char* kNoInstallHead =
    "Open Quillfire needs the data files from an original\n"
    "Tessel Quillfire (1997) installation. It could not find one.\n\nLooked at: ";
constexpr const char* kNoInstallHelp =
    "\n\nPoint it at your install in any ONE of these ways:\n"
    "  - copy the install folder next to this exe, named QUILFIRE, or\n"
    "  - put a file named gamedir.txt next to this exe, holding the\n"
    "    install path on a single line (plain UTF-8, no BOM), or\n"
    "  - set the ZEPHON_GAME_DIR environment variable, or\n"
    "  - pass the path as the first argument.\n\n"
    "The folder is the one containing DATA\\, e.g.\n"
    "  C:\\Program Files (x86)\\VENTARIS\\QUILFIRE";
// Said on standard error only: the box above is for a player of the 1997 game, this is for
// someone trying the program without one.
constexpr const char* kSampleHint =
    "Without the 1997 game, the sample installation this project generates stands in:\n"
    "  oq-makedata SAMPLE-FOLDER --hd    (built next to openquillfire) writes it, then\n"
    "  openquillfire SAMPLE-FOLDER       plays on it (or set ZEPHON_GAME_DIR=SAMPLE-FOLDER).\n"
    "From a source tree, scripts/play builds the game and the sample and starts it.";

std::string narrow(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A message box waits for a click; without a display nobody could give one, so runs on
// SDL's offscreen or dummy video driver only log.
bool headless_video() {
    const char* driver = std::getenv("SDL_VIDEO_DRIVER");
    if (driver == nullptr) return false;
    return equals_ignore_case(driver, "offscreen") || equals_ignore_case(driver, "dummy");
}

bool is_existing_directory(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

}  // namespace

std::uint32_t make_seed() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    static std::random_device random;
    const std::uint32_t seed =
        static_cast<std::uint32_t>(nanoseconds) ^ static_cast<std::uint32_t>(random());
    return seed == 0 ? 1 : seed;
}

bool GameApp::boot() {
    for (std::uint32_t& seed : app_seed) seed = make_seed();
    if (options.automated) app_seed.fill(kAutomatedSeed);
    fs::path scheme_file;
    if (!locate_install(scheme_file)) return false;
    SettingsContext context = settings_context();
    if (!load_settings(context, scheme_file)) return false;
    if (!init_window()) return false;
    if (!load_presentation()) return false;
    pick_default_node_name(context);
    return true;
}

bool GameApp::locate_install(fs::path& scheme_file) {
    const char* base = SDL_GetBasePath();
    fs::path candidate = options.install_path;
    if (candidate.empty()) {
        const std::string exe_dir = base != nullptr ? base : "";
        candidate = find_game_dir(fs::path(std::u8string(exe_dir.begin(), exe_dir.end())));
    }
    if (!candidate.empty() && is_existing_directory(resolve_case(candidate / "DATA"))) {
        options.install_path = candidate;
        scheme_file = !options.scheme_path.empty() ? options.scheme_path
                                                   : candidate / "DATA" / "SCHEMES" / "BASIC.SCH";
        return true;
    }
    const std::string text = std::string(kNoInstallHead) +
                             (candidate.empty() ? "(no install found)" : narrow(candidate)) +
                             kNoInstallHelp;
    log_warn("%s", text.c_str());
    log_info("%s", kSampleHint);
    if (!options.automated_run() && !headless_video()) {
        // A box that cannot be shown changes nothing: the text is in the log already, whole.
        const std::string box_text = wrap_long_lines(text, kBoxColumns);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Open Quillfire", box_text.c_str(), nullptr);
    }
    return false;
}

bool GameApp::init_window() {
    if (sdl) {
        // A session ending while its renderer and window live would leave both dangling.
        renderer.reset();
        window.reset();
        sdl.reset();
    }
    hold_xinput_library();
    const bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD);
    sdl.emplace(ok);
    if (!ok) {
        log_warn("SDL_Init: %s", SDL_GetError());
        return false;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver()) log_info("video: %s", driver);
    // Without a display the offscreen driver would otherwise present the window's pixels
    // through an emulated OpenGL context, which doubles the start-up and its memory; a
    // value the user set (variable or hint) is left alone.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && equals_ignore_case(driver, "offscreen")) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    if (SDL_getenv("SDL_RENDER_DRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl,direct3d11,direct3d12,software");
    }
    SDL_Window* new_window = nullptr;
    SDL_Renderer* new_renderer = nullptr;
    if (!SDL_CreateWindowAndRenderer("Tessel Quillfire", 1280, 960, SDL_WINDOW_RESIZABLE,
                                     &new_window, &new_renderer)) {
        log_warn("SDL_CreateWindowAndRenderer: %s", SDL_GetError());
        return false;
    }
    // The old renderer must go before the old window.
    renderer.reset();
    window.reset(new_window);
    renderer.reset(new_renderer);
    if (const char* name = SDL_GetRendererName(new_renderer)) log_info("renderer: %s", name);
    if (SDL_Surface* icon = load_icon_surface(options.install_path / "QF95.ICO")) {
        SDL_SetWindowIcon(new_window, icon);
        SDL_DestroySurface(icon);
    }
    const bool automated = options.automated_run();
    SDL_SetRenderLogicalPresentation(
        new_renderer, 640, 480,
        automated ? SDL_LOGICAL_PRESENTATION_LETTERBOX : SDL_LOGICAL_PRESENTATION_STRETCH);
    // After the window's presentation is set: that setting belongs to the current target.
    use_logical_screen_target(new_renderer);
    if (fullscreen && !automated) SDL_SetWindowFullscreen(new_window, true);
    SDL_SetEventFilter(GlobalHotkeys::filter, this);
    SDL_SetRenderVSync(new_renderer, uncapped ? 0 : 1);
    return true;
}

}  // namespace zephon::game
