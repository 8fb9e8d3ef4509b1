#include "presentation/input/xinput_hold.h"

#include <SDL3/SDL.h>

namespace zephon::game {

void hold_xinput_library() {
#ifdef _WIN32
    // The names SDL tries, in its order: the first that loads is the one SDL uses.
    static const bool held = [] {
        constexpr const char* kNames[] = {"XInput1_4.dll", "XInput1_3.dll", "XInput9_1_0.dll"};
        for (const char* name : kNames) {
            if (SDL_LoadObject(name) != nullptr) return true;
        }
        return false;
    }();
    static_cast<void>(held);
#endif
}

}  // namespace zephon::game
