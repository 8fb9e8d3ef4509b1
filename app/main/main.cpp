// Open Quillfire: plays the 1997 game "Tessel Quillfire" on that game's installed data.
#include <SDL3/SDL.h>

#include "app/app_main.h"
#include "netplay/netplay_entries.h"

#ifdef _WIN32
#include <SDL3/SDL_main.h>

namespace {
int SDLCALL run_app(int argc, char** argv) {
    return zephon::game::app_main(argc, argv, zephon::game::netplay_entries());
}
}  // namespace

// SDL builds the UTF-8 argument vector from the process command line.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return SDL_RunApp(0, nullptr, run_app, nullptr);
}
#else
// Elsewhere the arguments are handed on as they come: SDL_RunApp without an argument vector
// would replace them with a single program name.
int main(int argc, char** argv) {
    return zephon::game::app_main(argc, argv, zephon::game::netplay_entries());
}
#endif
