/*
 * Runs the prize ring screen. run_prize_ring reads the layout and slot size, advances the caller's
 * seed and hands it to PrizeRing::init, which picks a direction, two start positions and two
 * countdowns. Each frame polls keys, calls move until phase 2 and then draws. move turns the
 * marker and the icons opposite ways on a circle of six slots. When both countdowns have run out
 * in phase 1, decide maps the distance between them to an entry of kPrizeTable.
 */
#include "app/screens/prize_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "app/app_clock.h"
#include "app/frame_pacing.h"
#include "app/screens/help_browser.h"
#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

// Slot size in ring steps when the table's value is missing or unusable; six of them make the
// 420-step circle.
constexpr std::int32_t kDefaultSlot = 70;

// One linear congruential step on 32 bits, wrapping modulo 2^32; init chains it five times and
// reads bit 16 or the high 16 bits of each result.
std::uint32_t next(std::uint32_t x) { return x * 1664525u + 1013904223u; }

// A modulo that stays in [0, circle): C++ % keeps the sign of pos, so wrap(-1, 420) gives -1 + 420
// = 419.
std::int32_t wrap(std::int32_t pos, std::int32_t circle) {
    const std::int32_t r = pos % circle;
    return r < 0 ? r + circle : r;
}

bool is_start_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

}  // namespace

PrizeRingLayout read_prize_ring_layout(const ValueTable& values) {
    auto v = [&values](std::int32_t id, std::size_t index, std::int64_t fallback) {
        return static_cast<std::int32_t>(values.list_value(id, index, fallback));
    };
    // Ids 1000, 1002 and 1006 each give an x at index 0 and a y at index 1: the centre, the radii
    // and the angle multipliers, with fallbacks equal to PrizeRingLayout's defaults.
    return {v(1000, 0, 320), v(1000, 1, 240), v(1002, 0, 200),
            v(1002, 1, 150), v(1006, 0, 1),   v(1006, 1, 1)};
}

std::int32_t read_prize_ring_slot(const ValueTable& values) {
    const std::int64_t slot = values.list_value(1004, 0, kDefaultSlot);
    // A full turn is six slots and must fit the positions' 32 bits.
    if (slot < 1 || slot > std::numeric_limits<std::int32_t>::max() / 6) return kDefaultSlot;
    return static_cast<std::int32_t>(slot);
}

SDL_FPoint ring_point(std::int32_t position, std::int32_t circle_steps,
                      const PrizeRingLayout& layout) {
    // The angle is 2π·position/circle_steps, and y is subtracted because screen y grows downward;
    // with the defaults, position 105 of 420 gives π/2 and the point (320, 90).
    const double a =
        static_cast<double>(position) * 2.0 * std::numbers::pi / static_cast<double>(circle_steps);
    const float x = static_cast<float>(std::cos(layout.freq_x * a) * layout.radius_x) +
                    static_cast<float>(layout.centre_x);
    const float y = static_cast<float>(layout.centre_y) -
                    static_cast<float>(std::sin(layout.freq_y * a) * layout.radius_y);
    return {x, y};
}

void PrizeRing::init(std::uint32_t seed, std::int32_t slot) {
    slot_steps =
        slot >= 1 && slot <= std::numeric_limits<std::int32_t>::max() / 6 ? slot : kDefaultSlot;
    circle_steps = 6 * slot_steps;
    const std::uint32_t s1 = next(seed);
    // Bit 16 of the first draw sets the marker's direction; the icons always turn the other way.
    step = (s1 & 0x10000u) != 0 ? 1 : -1;
    const std::uint32_t s2 = next(s1);
    icons_pos = static_cast<std::int32_t>((s2 >> 16) % static_cast<std::uint32_t>(circle_steps));
    const std::uint32_t s3 = next(s2);
    marker_pos = static_cast<std::int32_t>((s3 >> 16) % static_cast<std::uint32_t>(circle_steps));
    const std::uint32_t s4 = next(s3);
    // The icons need 20 to 39 boundary crossings to stop, and marker_countdown adds 0 to 19 to
    // that, so it is never below the icons' count.
    icons_countdown = 20 + static_cast<std::int32_t>((s4 >> 16) % 20);
    const std::uint32_t s5 = next(s4);
    marker_countdown = icons_countdown + static_cast<std::int32_t>((s5 >> 16) % 20);
    phase = 0;
    prize = -1;
    leaving = false;
    escaped = false;
    ring_frames = assets != nullptr ? assets->ring_set.sequence("ring") : FrameList{};
}

void PrizeRing::move(SoundSink* sound) {
    // Each frame moves max(countdown, 6) steps. Nothing counts down in phase 0, so the speed
    // holds; in phase 1 each position divisible by slot_steps lowers the count, so the ring slows
    // to six steps a frame and stops exactly on a boundary.
    if (marker_countdown > 0) {
        bool crossed = false;
        const std::int32_t times = std::max(marker_countdown, 6);
        for (std::int32_t i = 0; i < times; ++i) {
            marker_pos = wrap(marker_pos + step, circle_steps);
            if (marker_pos % slot_steps != 0) continue;
            crossed = true;
            if (phase == 1 && --marker_countdown == 0) break;
        }
        // One tick a frame, however many boundaries went by.
        if (crossed && sound != nullptr) sound->play(1300);
    }
    if (icons_countdown > 0) {
        const std::int32_t times = std::max(icons_countdown, 6);
        for (std::int32_t i = 0; i < times; ++i) {
            // The icons turn by -step, against the marker, and slow and stop on boundaries the
            // same way.
            icons_pos = wrap(icons_pos - step, circle_steps);
            if (icons_pos % slot_steps == 0 && phase == 1 && --icons_countdown == 0) break;
        }
    }
    // Checked only in phase 1, and decide sets phase 2, so it runs once.
    if (phase == 1 && marker_countdown == 0 && icons_countdown == 0) decide(sound);
}

void PrizeRing::decide(SoundSink* sound) {
    // Both positions lie on boundaries, and icon i sits at icons_pos + i * slot_steps, so d /
    // slot_steps is the icon under the marker. With slot 70, marker 280 and icons 350: d = -70 +
    // 420 = 350, index 5, prize 13.
    std::int32_t d = marker_pos - icons_pos;
    if (d < 0) d += circle_steps;
    const std::int32_t index = std::clamp(d / slot_steps, 0, 5);
    prize = kPrizeTable[static_cast<std::size_t>(index)];
    if (sound != nullptr) sound->play(prize == 13 ? 1320 : 1310);
    phase = 2;
}

void PrizeRing::draw(SDL_Renderer* renderer, const PrizeRingLayout& layout) {
    const Picture* picture = assets != nullptr ? &assets->picture("ROULETTE") : nullptr;
    if (picture != nullptr && picture->texture != nullptr) {
        const SDL_FRect dst{0, 0, static_cast<float>(picture->width),
                            static_cast<float>(picture->height)};
        SDL_RenderTexture(renderer, picture->texture, nullptr, &dst);
    } else {
        SDL_SetRenderDrawColor(renderer, 10, 10, 20, 255);
        SDL_RenderClear(renderer);
    }
    if (sprites != nullptr) {
        for (std::int32_t i = 0; i < 6; ++i) {
            // The sprite slot is the power-up base slot plus the prize code that the icon shows.
            const auto slot = static_cast<std::size_t>(SpriteBank::kPowerup +
                                                       kPrizeTable[static_cast<std::size_t>(i)]);
            draw_sprite(renderer, sprites->slots[slot],
                        ring_point(i * slot_steps + icons_pos, circle_steps, layout));
        }
    }
    draw_sprite(renderer, ring_frames, ring_point(marker_pos, circle_steps, layout));
    draw_prize_text(renderer, layout);
}

void PrizeRing::draw_sprite(SDL_Renderer* renderer, const std::vector<SpriteFrame>& frames,
                            SDL_FPoint point) {
    if (frames.empty() || frames.front().texture == nullptr) return;
    const SpriteFrame& f = frames.front();
    // Only the first frame is drawn, placed so that its hotspot lands on point.
    const SDL_FRect dst{point.x - static_cast<float>(f.hotspot_x),
                        point.y - static_cast<float>(f.hotspot_y), static_cast<float>(f.width),
                        static_cast<float>(f.height)};
    SDL_RenderTexture(renderer, f.texture, nullptr, &dst);
}

void PrizeRing::draw_centred_text(SDL_Renderer* renderer, const std::string& text, float centre_x,
                                  float y) {
    if (text.empty() || font == nullptr || font->glyphs.empty()) return;
    const float x = centre_x - static_cast<float>(font->text_width(text)) / 2.0f;
    font->draw(renderer, text, x, y, TextStyle{});
}

void PrizeRing::draw_prize_text(SDL_Renderer* renderer, const PrizeRingLayout& layout) {
    // Text shows only once decided; the middle line's id is 800 + prize, and the third line's
    // empty fallback is skipped by draw_centred_text.
    if (phase != 2 || font == nullptr || font->glyphs.empty() || assets == nullptr) return;
    const auto cx = static_cast<float>(layout.centre_x);
    const auto cy = static_cast<float>(layout.centre_y);
    draw_centred_text(renderer, assets->text(790, "YOU HAVE WON"), cx, cy - 30);
    draw_centred_text(renderer, assets->text(800 + prize, "A PRIZE"), cx, cy - 10);
    draw_centred_text(renderer, assets->text(791, ""), cx, cy + 10);
}

ScreenOutcome run_prize_ring(PrizeRingArgs& args) {
    const ScreenContext& context = args.context;
    const ValueTable empty;
    const ValueTable& values = context.values != nullptr ? *context.values : empty;
    const PrizeRingLayout layout = read_prize_ring_layout(values);
    *args.seed = next(*args.seed);
    PrizeRing ring;
    ring.assets = context.assets;
    ring.sprites = context.sprites;
    ring.font = context.font;
    ring.init(*args.seed, read_prize_ring_slot(values));

    const std::uint64_t period = usable_period(display_period_ns(context.window));
    std::uint64_t deadline = app_ticks_ns() + period;
    while (!ring.leaving) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            const SDL_Keycode key = event.key.key;
            // Help opens without the key sound and leaves the ring as it was; only a window close
            // there ends the screen.
            if (key == SDLK_F1) {
                if (run_help_browser(context) == kOutcomeWindowClosed) {
                    return kOutcomeWindowClosed;
                }
                continue;
            }
            if (context.sound != nullptr) context.sound->play(20);
            if (key == SDLK_ESCAPE) {
                ring.leaving = true;
                ring.escaped = true;
            } else if (is_start_key(key)) {
                if (ring.phase == 0)
                    ring.phase = 1;
                else if (ring.phase == 2)
                    ring.leaving = true;
            }
        }
        if (!ring.leaving && ring.phase != 2) ring.move(context.sound);
        pump_music(context.sound);
        SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
        SDL_RenderClear(context.renderer);
        ring.draw(context.renderer, layout);
        app_present(context.renderer);
        pace_vsync(deadline, period);
    }
    // Escape clears last_winner and leaves prize untouched; otherwise the decided prize is stored.
    if (ring.escaped) {
        *args.last_winner = -1;
        return 1;
    }
    *args.prize = ring.prize;
    return 0;
}

}  // namespace zephon::game
