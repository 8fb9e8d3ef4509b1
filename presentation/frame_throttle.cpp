#include "presentation/frame_throttle.h"

#include <cstring>

namespace zephon::game {
namespace {

// glFinish: its calling convention is the default one on every system the game builds for.
using GlFinish = void (*)();

// Whether the renderer needs the wait, decided once per renderer and kept with it: the
// function to call, or null.
constexpr const char* kFinishProperty = "zephon.frame_throttle.finish";
constexpr const char* kDecidedProperty = "zephon.frame_throttle.decided";

bool gl_renderer(SDL_Renderer* renderer) {
    const char* name = SDL_GetRendererName(renderer);
    return name != nullptr &&
           (std::strcmp(name, "opengl") == 0 || std::strcmp(name, "opengles2") == 0);
}

bool swap_never_waits() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcasecmp(driver, "offscreen") == 0;
}

}  // namespace

void throttle_presented_frame(SDL_Renderer* renderer) {
    const SDL_PropertiesID properties = SDL_GetRendererProperties(renderer);
    if (properties == 0) return;
    if (!SDL_GetBooleanProperty(properties, kDecidedProperty, false)) {
        void* finish = nullptr;
        // The renderer's context is the current one: SDL makes it so while it draws.
        if (swap_never_waits() && gl_renderer(renderer)) {
            finish = reinterpret_cast<void*>(SDL_GL_GetProcAddress("glFinish"));
        }
        SDL_SetPointerProperty(properties, kFinishProperty, finish);
        SDL_SetBooleanProperty(properties, kDecidedProperty, true);
    }
    if (void* finish = SDL_GetPointerProperty(properties, kFinishProperty, nullptr)) {
        reinterpret_cast<GlFinish>(finish)();
    }
}

}  // namespace zephon::game
