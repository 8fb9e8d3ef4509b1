#pragma once
// The prize ring before a new game with gold on: six power-up icons circle on an ellipse
// while a marker circles the other way; Enter slows both down to a stop on slot boundaries
// and the icon under the marker is the prize for the next match. Escape declines it.
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/bundles.h"
#include "presentation/screen_context.h"
#include "presentation/sprite_frame.h"

namespace zephon::game {

struct PrizeRingArgs {
    ScreenContext context;
    std::uint32_t* seed = nullptr;
    std::int32_t* last_winner = nullptr;
    std::int32_t* prize = nullptr;
};

struct PrizeRingLayout {
    std::int32_t centre_x = 320, centre_y = 240;
    std::int32_t radius_x = 200, radius_y = 150;
    std::int32_t freq_x = 1, freq_y = 1;
};

PrizeRingLayout read_prize_ring_layout(const ValueTable& values);
// The value table's slot size, or 70 where it is below 1 or a full turn would not fit 32 bits.
std::int32_t read_prize_ring_slot(const ValueTable& values);

// Icon i shows this power-up; 13 is the round configuration's handicap prize.
inline constexpr std::array<std::int32_t, 6> kPrizeTable{0, 1, 3, 8, 4, 13};

SDL_FPoint ring_point(std::int32_t position, std::int32_t circle_steps,
                      const PrizeRingLayout& layout);

struct PrizeRing {
    AssetStore* assets = nullptr;
    SpriteBank* sprites = nullptr;
    BitmapFont* font = nullptr;
    std::vector<SpriteFrame> ring_frames;
    std::int32_t step = 1;
    std::int32_t icons_pos = 0;
    std::int32_t icons_countdown = 0;
    std::int32_t marker_pos = 0;
    std::int32_t marker_countdown = 0;
    std::uint8_t phase = 0;  // 0 spinning, 1 stopping, 2 stopped
    std::int32_t prize = -1;
    std::int32_t slot_steps = 70;
    std::int32_t circle_steps = 420;
    bool leaving = false;
    bool escaped = false;

    void init(std::uint32_t seed, std::int32_t slot);
    // One frame of motion; plays the boundary and prize sounds through `sound` (may be null).
    void move(SoundSink* sound);
    // Once both rings stand still: the prize under the marker.
    void decide(SoundSink* sound);

    void draw(SDL_Renderer* renderer, const PrizeRingLayout& layout);
    void draw_sprite(SDL_Renderer* renderer, const std::vector<SpriteFrame>& frames,
                     SDL_FPoint point);
    void draw_centred_text(SDL_Renderer* renderer, const std::string& text, float centre_x,
                           float y);
    void draw_prize_text(SDL_Renderer* renderer, const PrizeRingLayout& layout);
};

// 0 a prize was stored, 1 declined with Escape, 12 the window was closed.
ScreenOutcome run_prize_ring(PrizeRingArgs& args);

}  // namespace zephon::game
