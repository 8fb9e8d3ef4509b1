// A Windows console's requests to end arrive as the signals a POSIX terminal sends, so the
// one signal handler of the front end ends the program on both. The route's own step is
// called with each event: Wine does not deliver GenerateConsoleCtrlEvent reliably.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>

#include "data/platform/os_layer.h"

namespace zephon::game {
namespace {

volatile std::sig_atomic_t g_raised = 0;

void record(int signal) { g_raised = signal; }

TEST(ConsoleEvents, ArriveAsTheSignalsOfAPosixTerminal) {
    const struct {
        const char* name;
        unsigned long event;
        int signal;  // 0: left to Windows
    } cases[] = {
        {"Ctrl+C", CTRL_C_EVENT, SIGINT},
        {"Ctrl+Break", CTRL_BREAK_EVENT, SIGINT},
        {"console closed", CTRL_CLOSE_EVENT, SIGTERM},
        {"log-off", CTRL_LOGOFF_EVENT, 0},
        {"shut-down", CTRL_SHUTDOWN_EVENT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The C library resets a handler to the default once it has run.
        std::signal(SIGINT, record);
        std::signal(SIGTERM, record);
        g_raised = 0;
        EXPECT_EQ(raise_signal_for_console_event(c.event), c.signal != 0);
        EXPECT_EQ(g_raised, c.signal);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// SDL on Windows takes both signals as it does on POSIX systems: the quit event every loop
// of the program ends on.
TEST(ConsoleEvents, EndInSdlsQuitEvent) {
    for (const unsigned long event : {CTRL_C_EVENT, CTRL_CLOSE_EVENT}) {
        SCOPED_TRACE(event);
        ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        ASSERT_TRUE(raise_signal_for_console_event(event));
        SDL_PumpEvents();
        EXPECT_TRUE(SDL_HasEvent(SDL_EVENT_QUIT));
        SDL_Quit();
    }
}

}  // namespace
}  // namespace zephon::game
