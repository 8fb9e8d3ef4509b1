#pragma once
// Keeps the system's XInput library loaded for the life of the process. SDL loads it when
// its gamepad subsystem starts and frees it when the subsystem ends. Wine's XInput runs a
// thread of its own that is still on its way out of the library when the unload goes ahead,
// so that it jumps into code that is gone and the program crashes after SDL_Quit (at exit
// or between two sessions in one process). With one more reference the library is never
// unloaded. Elsewhere, and on Windows itself, nothing changes.

namespace zephon::game {

// Call before SDL_Init with SDL_INIT_GAMEPAD; later calls do nothing.
void hold_xinput_library();

}  // namespace zephon::game
