#pragma once
// The entry of a six-character lobby code. The code's rules live in JoinCodeEntry, apart
// from the loop, so that they can be checked without a window.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "presentation/screen_context.h"

namespace zephon::game {

class SoundSink;
struct UiContext;

// The digits and the capitals without I, L, O and U, which are too easily misread.
inline constexpr const char* kLobbyCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr std::size_t kLobbyCodeLength = 6;

struct JoinCodeEntry {
    enum class Step : std::uint8_t { Stay, Entered, Cancelled };

    std::string prompt = "JOIN BY CODE:";  // an error, once shown, stays until the end
    std::string code;

    // Typed text: each byte upper-cased (a to z only) and kept when it is in the alphabet;
    // a refused byte clicks and shows the alphabet. Bytes after the sixth kept one are
    // ignored. Nothing is mapped to a look-alike.
    void type(const char* text, SoundSink* sound);
    // A key-down, key repeats included.
    Step key(SDL_Keycode key, SoundSink* sound);
};

struct JoinCodeScreen {
    // True with the six characters typed; false when the player backed out or closed the
    // window (`window_closed` tells which). Text input is on only while the screen runs.
    static bool run(const ScreenContext& context, std::string& code, bool& window_closed);
    static void draw(const UiContext& ui, const JoinCodeEntry& entry);
};

}  // namespace zephon::game
