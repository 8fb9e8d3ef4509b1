#pragma once
// Filling one value into a screen text's first printf-style conversion without handing the
// text (which comes from the game's data files) to a printf-style formatter. A template
// whose first conversion does not fit the value comes back unchanged.
#include <cstddef>
#include <string>

namespace zephon::game {

// The position of the first u, d, i, s or '%' after the '%' at `percent`, or the length of
// the template when there is none.
std::size_t find_conversion(const std::string& text, std::size_t percent);

// Replaces the first conversion when it is an 's' (flags and width are dropped with it).
std::string fill_template_text(const std::string& text, const std::string& value);
// Replaces the first conversion when it is a 'u', 'd' or 'i', in signed decimal.
std::string fill_template_number(const std::string& text, int value);
// Replaces everything from the first '%' to the first u, d or i after it, whatever lies
// between; callers pass only templates whose first conversion is numeric.
void fill_template_number_in_place(std::string& text, int value);

}  // namespace zephon::game
