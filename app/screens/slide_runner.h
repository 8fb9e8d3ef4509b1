#pragma once
// A slide: one picture page shown full screen as a screen loop of its own (the title pages,
// the DRAW page, the victory pictures). Without a gate the page decides when it ends; with a
// between-round gate the gate does, and the local confirm key goes to it.
#include <cstdint>

#include "presentation/pictures/picture_screen.h"
#include "presentation/screen_context.h"

namespace zephon::game {

class NetRoundGate;

struct SlideRunner {
    ScreenContext context;
    NetRoundGate* gate = nullptr;
    std::uint64_t period = 0;    // ns
    std::uint64_t deadline = 0;  // ns
    std::uint64_t start = 0;     // ns
    std::uint8_t result = 0;
    bool running = true;

    // 0 when the page finished or the gate opened, 1 after Esc or an aborted gate, 12 when
    // the window was closed (at once, with no further frame).
    std::uint8_t run(const PicturePage& page);
};

std::uint8_t run_slide(const ScreenContext& context, const PicturePage& page, NetRoundGate* gate);

// Music 1000, the logos "VTLOGO" and "RZLOGO", voice 2800, then "TITLE". 12 when the window
// was closed, 1 when the title picture was left with Esc, else 0.
std::uint8_t run_title_sequence(const ScreenContext& context);

}  // namespace zephon::game
