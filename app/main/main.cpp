// Open Quillfire: plays the 1997 game "Tessel Quillfire" on that game's installed data.
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "data/platform/log.h"

int main(int /*argc*/, char** /*argv*/) {
    using zephon::game::log_warn;
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        log_warn("SDL_Init failed: %s", SDL_GetError());
        return 1;
    }
    zephon::game::log_info("Open Quillfire: SDL %d.%d.%d started; the game itself is not built yet",
                           SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_MICRO_VERSION);
    SDL_Quit();
    return 0;
}
