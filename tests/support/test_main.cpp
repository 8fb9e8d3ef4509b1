// The entry point of every test program. Tests run headless unless the caller chose other
// SDL drivers, and know the build folder (for files they write on a failure) without CTest
// having to pass an environment. Windows present through SDL's own framebuffer, not an
// emulated OpenGL context, which costs seconds per window on a machine without a GPU.

#include <gmock/gmock.h>

#include <cstdlib>

#include "tests/foundation/environment.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("ZEPHON_BUILD_DIR", ZEPHON_BUILD_DIR_DEFAULT, 0);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
