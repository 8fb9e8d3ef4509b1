// The mid-round frame in a real 1280 x 960 window under a display of the test's own (Xvfb),
// through logical presentation and the renderer SDL picks there. The image is saved into the
// build folder for a person to look at; the test checks only its size and that it is not
// blank.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/presentation_board/board_round.h"
#include "tests/support/sample_install.h"
#include "tools/png/png_file.h"

namespace zephon::game {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// An Xvfb server started for this test and stopped with it.
class OwnDisplay {
public:
    OwnDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Ends with the test, and a hung server at its hard limit.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            alarm(600);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x960x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients, or ends.
        pollfd readable{fds[0], POLLIN, 0};
        std::string number;
        while (poll(&readable, 1, -1) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(BoardWindow, MidRoundInARealWindow) {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "no Xvfb";
    OwnDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEO_DRIVER", "x11", 1);
    unsetenv("SDL_RENDER_DRIVER");  // the renderer SDL picks on this display
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Tessel Quillfire", 1280, 960, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, nullptr);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderLogicalPresentation(renderer, 640, 480, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    {
        test::BoardRound round(renderer, test::sample_install(true));
        ASSERT_TRUE(round.ready());
        round.run_to(80);
        SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
        ASSERT_NE(read, nullptr) << SDL_GetError();
        SDL_Surface* shot = SDL_ConvertSurface(read, SDL_PIXELFORMAT_ABGR8888);
        SDL_DestroySurface(read);
        ASSERT_NE(shot, nullptr) << SDL_GetError();
        EXPECT_EQ(shot->w, 1280);
        EXPECT_EQ(shot->h, 960);

        tools::PngImage image{shot->w, shot->h, {}};
        std::set<std::uint32_t> colours;
        for (int y = 0; y < shot->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
            image.rgba.insert(image.rgba.end(), row, row + 4 * shot->w);
            for (int x = 0; x < shot->w; x += 7) {
                colours.insert(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16));
            }
        }
        SDL_DestroySurface(shot);
        EXPECT_GT(colours.size(), 50u);  // a drawn board, not a blank or flat window
        const char* build = std::getenv("ZEPHON_BUILD_DIR");
        const std::filesystem::path out =
            std::filesystem::path(build != nullptr ? build : ".") / "board-window.png";
        std::string error;
        EXPECT_TRUE(tools::write_png(out, image, &error)) << error;
        SDL_RenderPresent(renderer);
        std::printf("board window: driver %s, renderer %s -> %s\n", SDL_GetCurrentVideoDriver(),
                    SDL_GetRendererName(renderer), out.c_str());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
}  // namespace zephon::game
