/*
 * Turns a test script into per-tick seat input. parse builds either an ascending list of tick
 * steps or a walk seed, and at answers from whichever was set.
 */
#include "netplay/scripted_seats.h"

#include <cstdlib>

namespace zephon::game {
namespace {

std::optional<std::int64_t> whole_number(const std::string& text) {
    // At most 15 digits, so the value stays within int64 range.
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<sim::SeatInput> buttons_of(const std::string& text) {
    sim::SeatInput input;
    // "-" is a step with no buttons; an empty piece or any other letter rejects the script.
    if (text == "-") return input;
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        switch (c) {
        case 'U': input.up = true; break;
        case 'D': input.down = true; break;
        case 'L': input.left = true; break;
        case 'R': input.right = true; break;
        case 'A': input.button1 = true; break;
        case 'B': input.button2 = true; break;
        default: return std::nullopt;
        }
    }
    return input;
}

// Scrambles a 64-bit value so that neighbouring inputs give unrelated outputs. The walk uses it to
// pick each leg from the seed and the leg number.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::optional<SeatScript> SeatScript::parse(const std::string& text) {
    SeatScript script;
    if (text.rfind("walk:", 0) == 0) {
        const auto seed = whole_number(text.substr(5));
        if (!seed) return std::nullopt;
        script.walk_seed_ = static_cast<std::uint64_t>(*seed);
        return script;
    }
    std::size_t start = 0;
    // The loop runs once past the last comma, so an empty text or a trailing comma yields an empty
    // piece. That piece has no colon, so it rejects the script.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const auto tick = whole_number(piece.substr(0, colon));
        const auto input = buttons_of(piece.substr(colon + 1));
        if (!tick || !input) return std::nullopt;
        // Step ticks must rise strictly; a repeat or a step back rejects the whole text.
        if (!script.steps_.empty() && *tick <= script.steps_.back().first) return std::nullopt;
        script.steps_.emplace_back(*tick, *input);
        start = end + 1;
    }
    return script;
}

std::optional<SeatScript> SeatScript::from_env() {
    const char* value = std::getenv(kSeatInputVariable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return parse(value);
}

sim::SeatInput SeatScript::at(std::int64_t tick) const {
    sim::SeatInput input;
    if (walk_seed_) {
        if (tick < 0) return input;
        const std::uint64_t leg = mix(*walk_seed_ ^ mix(static_cast<std::uint64_t>(tick / 8)));
        switch (leg % 5) {
        case 0: input.up = true; break;
        case 1: input.down = true; break;
        case 2: input.left = true; break;
        case 3: input.right = true; break;
        default: break;  // stand still
        }
        // A bomb falls only on the first tick of a leg, and only when those leg bits are a
        // multiple of 3.
        input.button1 = tick % 8 == 0 && (leg >> 8) % 3 == 0;
        return input;
    }
    for (const auto& [from, buttons] : steps_) {
        if (from > tick) break;
        // The last step at or before the tick wins: with "0:R,40:-", tick 39 holds right and tick
        // 40 holds nothing.
        input = buttons;
    }
    return input;
}

}  // namespace zephon::game
