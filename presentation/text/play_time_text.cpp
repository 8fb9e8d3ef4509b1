#include "presentation/text/play_time_text.h"

#include <string_view>

namespace zephon::game {
namespace {

// The length of the conversion at the start of `rest` (which begins with "%"), 0 when it
// starts none; `padded` tells whether it is the two-digit form.
std::size_t conversion_length(std::string_view rest, bool& padded) {
    padded = false;
    if (rest.substr(0, 2) == "%u") return 2;
    if (rest.substr(0, 3) == "%0u" || rest.substr(0, 3) == "%2u") return 3;
    if (rest.substr(0, 4) == "%02u") {
        padded = true;
        return 4;
    }
    return 0;
}

}  // namespace

std::string format_play_time(const std::string& templ, int seconds) {
    const int total = seconds < 0 ? 0 : seconds;
    const int numbers[2] = {total / 60, total % 60};
    int used = 0;
    std::string out;
    const std::string_view text = templ;
    for (std::size_t i = 0; i < text.size();) {
        bool padded = false;
        const std::size_t length =
            used < 2 && text[i] == '%' ? conversion_length(text.substr(i), padded) : 0;
        if (length == 0) {
            out += text[i++];
            continue;
        }
        std::string digits = std::to_string(numbers[used++]);
        if (padded && digits.size() < 2) digits.insert(0, 1, '0');
        out += digits;
        i += length;
    }
    return out;
}

}  // namespace zephon::game
