#pragma once
// The line a guest's setup shows while it waits for the host, with a character that turns
// one step per frame.
#include <cstdint>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

inline constexpr const char* kSpinnerSteps = "/-\\|";
// The character shown at spinner step `counter`.
inline char spinner_char(std::uint32_t counter) { return kSpinnerSteps[counter & 3]; }

// `text` with its first "%" replaced by `c` when that "%" is followed by "c"; otherwise
// unchanged (a later "%c" is not looked for).
std::string fill_char_template(const std::string& text, char c);

// The waiting line, turning one step per call.
void draw_waiting_spinner(const ScreenContext& context, std::uint32_t* counter);

}  // namespace zephon::game
