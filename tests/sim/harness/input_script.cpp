/*
 * Turns the text scripts described in input_script.h into per-tick input. seat splits a script at
 * blanks, reads an optional '*n' count, parses the keys with parse_keys and appends that many
 * copies to the seat's list. frames then transposes the per-seat lists into one frame per tick.
 * Each seat call replaces that seat's earlier script.
 */
#include "tests/sim/harness/input_script.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace zephon::sim::test {

SeatInput parse_keys(std::string_view keys) {
    SeatInput in;
    if (keys == ".") return in;
    std::size_t pos = 0;
    // The loop runs while pos <= size, and a missing '+' is clamped to the end, so the last key is
    // parsed too. For "U+B": pos 0 gives key "U", pos 2 gives key "B", pos 4 ends the loop. An
    // empty key, as in "" or "U+", reaches the throw.
    while (pos <= keys.size()) {
        const std::size_t plus = std::min(keys.find('+', pos), keys.size());
        const std::string_view key = keys.substr(pos, plus - pos);
        if (key == "U")
            in.up = true;
        else if (key == "D")
            in.down = true;
        else if (key == "L")
            in.left = true;
        else if (key == "R")
            in.right = true;
        else if (key == "B")
            in.button1 = true;
        else if (key == "S")
            in.button2 = true;
        else
            throw std::invalid_argument("unknown key \"" + std::string(key) +
                                        "\" in input step \"" + std::string(keys) + "\"");
        pos = plus + 1;
    }
    return in;
}

InputScript& InputScript::seat(int seat, std::string_view script) {
    if (seat < 0 || seat >= kSeats)
        throw std::invalid_argument("seat out of range: " + std::to_string(seat));
    std::vector<SeatInput>& out = seats_[static_cast<std::size_t>(seat)];
    out.clear();
    std::size_t pos = 0;
    while (pos < script.size()) {
        if (script[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(script.find(' ', pos), script.size());
        std::string_view step = script.substr(pos, end - pos);
        int repeat = 1;
        // "R*0" is accepted and appends nothing. A bare "*3" leaves an empty key, which parse_keys
        // rejects.
        if (const std::size_t star = step.find('*'); star != std::string_view::npos) {
            const std::string_view count = step.substr(star + 1);
            auto [ptr, ec] = std::from_chars(count.data(), count.data() + count.size(), repeat);
            // The ptr check rejects trailing text such as "3x". An empty count ("R*") fails
            // from_chars.
            if (ec != std::errc{} || ptr != count.data() + count.size() || repeat < 0) {
                throw std::invalid_argument("bad repeat count in input step \"" +
                                            std::string(step) + "\"");
            }
            step = step.substr(0, star);
        }
        const SeatInput in = parse_keys(step);
        out.insert(out.end(), static_cast<std::size_t>(repeat), in);
        pos = end;
    }
    return *this;
}

std::vector<InputFrame> InputScript::frames() const {
    std::size_t ticks = 0;
    // The frame count is the longest seat list. Entries past a shorter seat's list stay as a
    // default SeatInput, so that seat presses nothing.
    for (const auto& s : seats_) ticks = std::max(ticks, s.size());
    std::vector<InputFrame> frames(ticks);
    for (std::size_t seat = 0; seat < seats_.size(); ++seat) {
        for (std::size_t t = 0; t < seats_[seat].size(); ++t) frames[t][seat] = seats_[seat][t];
    }
    return frames;
}

}  // namespace zephon::sim::test
