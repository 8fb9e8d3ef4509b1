// Open Quillfire: plays the 1997 game "Tessel Quillfire" on that game's installed data.
#include <SDL3/SDL.h>

#include "app/app_main.h"
#include "netplay/netplay_entries.h"

#ifdef _WIN32
// On Windows SDL brings the program's entry (WinMain: the program is a windowed one) and hands
// main a UTF-8 argument vector built from the process's command line. Elsewhere main
// receives the arguments as they come.
#include <SDL3/SDL_main.h>
#endif

int main(int argc, char** argv) {
    return zephon::game::app_main(argc, argv, zephon::game::netplay_entries());
}
