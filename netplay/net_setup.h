#pragma once
// The pieces of the network match setup that are drawn, apart from its loops.
#include <cstdint>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

inline constexpr std::int32_t kSetupTimeoutMs = 30000;
inline constexpr std::uint64_t kGuestAckLingerMs = 300;

// One frame of the host's wait for the guests, without present: the backdrop picture at its
// nominal size and the waiting line at spinner step *counter (which moves on by one).
void draw_guest_wait(const ScreenContext& context, const std::string& backdrop,
                     std::uint32_t* counter);

}  // namespace zephon::game
