#pragma once
// The animated pointer of the menus, shared by every screen that draws it so that its
// animation runs on from one screen to the next.
#include <cstdint>

namespace zephon::game {

struct MenuCursor {
    std::uint64_t hold_until = 0;  // seconds
    std::uint64_t frame = 0;
    std::uint32_t random_state = 0x51D0C0DE;
};

}  // namespace zephon::game
