#pragma once
// Ticks inside the rollback session. The wire carries a tick as a u32, and a session may
// start anywhere in that range (a round slot starts at up to 0xFFC00000), so its ticks
// cross 2^31 and 2^32. Inside the session every tick is a signed 64-bit count that never
// wraps; a tick read from the wire is taken as the 64-bit value nearest to a reference
// tick of the session, and a tick put on the wire is the low 32 bits.

#include <cstdint>

namespace zephon::net {

using Tick = std::int64_t;

inline std::uint32_t wire_tick(Tick tick) { return static_cast<std::uint32_t>(tick); }

// The tick whose low 32 bits are `wire` and that lies within 2^31 of `near`.
inline Tick widen_tick(std::uint32_t wire, Tick near) {
    const auto delta = static_cast<std::int32_t>(wire - static_cast<std::uint32_t>(near));
    return near + delta;
}

}  // namespace zephon::net
