#pragma once
// The layout and colours of the match HUD's player panels, apart from the drawing (which
// the match runner does, match_hud.cpp). No SDL here; the results screen shares the colour.
#include <array>
#include <cstdint>

namespace zephon::game {

struct ValueTable;

struct PanelColour {
    std::uint8_t r = 128, g = 128, b = 128;
    bool operator==(const PanelColour&) const = default;
};

struct PanelPosition {
    float x = 0;
    float y = 0;
    bool operator==(const PanelPosition&) const = default;
};

// Seat i's x from value list 115 + i / 2 (default (i / 2) x 100 + 10), its y from list
// 113 + (i & 1) (default 6 for even and 26 for odd seats). `values` may be null.
PanelPosition panel_position(const ValueTable* values, int seat);

// A player colour's tint percentages as a screen colour: each v gives c = min(v / 3, 31),
// spread over eight bits as (c << 3) | (c >> 2).
PanelColour tint_colour(const std::array<std::uint8_t, 3>& tint_percent);

}  // namespace zephon::game
