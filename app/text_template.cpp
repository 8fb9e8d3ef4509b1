/*
 * Fills one value into a template by splicing strings: fill_first finds the first '%', asks
 * find_conversion where its conversion letter sits, and splices the value over everything from the
 * '%' through that letter when the letter suits the value's kind, or returns the text as given.
 * The in-place numeric form does its own scan and, unlike fill_first, passes over an 's' or '%' on
 * its way to a u, d or i.
 */
#include "app/text_template.h"

namespace zephon::game {
namespace {

bool is_number_letter(char c) { return c == 'u' || c == 'd' || c == 'i'; }

// The template with t[p .. c] replaced, or unchanged when the first conversion is not
// one that `accepts`.
template <typename Accepts>
std::string fill_first(const std::string& text, const std::string& value, Accepts accepts) {
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) return text;
    const std::size_t at = find_conversion(text, percent);
    // A '%' with no conversion letter after it gives text.size(), so it is refused here. For
    // "Score: %5d pts" and 42, percent is 7 and at is 9, giving "Score: 42 pts"; "%%" stops at the
    // second '%', which neither filler accepts.
    if (at >= text.size() || !accepts(text[at])) return text;
    return text.substr(0, percent) + value + text.substr(at + 1);
}

}  // namespace

std::size_t find_conversion(const std::string& text, std::size_t percent) {
    for (std::size_t at = percent + 1; at < text.size(); ++at) {
        const char c = text[at];
        if (is_number_letter(c) || c == 's' || c == '%') return at;
    }
    return text.size();
}

std::string fill_template_text(const std::string& text, const std::string& value) {
    return fill_first(text, value, [](char c) { return c == 's'; });
}

std::string fill_template_number(const std::string& text, int value) {
    return fill_first(text, std::to_string(value), is_number_letter);
}

void fill_template_number_in_place(std::string& text, int value) {
    const std::size_t percent = text.find('%');
    if (percent == std::string::npos) return;
    // For "%s %d", this scan skips the 's' and replaces all of "%s %d" with the number.
    for (std::size_t at = percent + 1; at < text.size(); ++at) {
        if (is_number_letter(text[at])) {
            text = text.substr(0, percent) + std::to_string(value) + text.substr(at + 1);
            return;
        }
    }
}

}  // namespace zephon::game
