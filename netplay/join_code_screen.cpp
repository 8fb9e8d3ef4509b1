/*
 * Collects a six-character lobby code from SDL text and key events. JoinCodeEntry holds the code
 * and the prompt and applies each event to them. JoinCodeScreen::run owns the loop: it feeds text
 * input and key-downs to the entry, redraws it every frame through ScreenFrame, and returns as
 * soon as a step ends the entry.
 */
#include "netplay/join_code_screen.h"

#include <cstring>

#include "app/app_clock.h"
#include "netplay/screen_frame.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {

namespace {

constexpr float kBoxY = 180;
const std::string kJoinLabel = "Join";
const std::string kCancelLabel = "Cancel";

void play(SoundSink* sound, int group) {
    if (sound != nullptr) sound->play(group);
}

}  // namespace

void JoinCodeEntry::type(const char* text, SoundSink* sound) {
    // The length test ends the loop once the sixth character is kept, so the rest of a pasted text
    // is dropped without a sound; typing "ab1" yields "AB1".
    for (const char* p = text; *p != '\0' && code.size() < kLobbyCodeLength; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The zero-byte test keeps strchr from matching the alphabet's terminator. Each byte of a
        // multibyte character is refused on its own, so one such character can play the sound
        // several times.
        if (c != '\0' && std::strchr(kLobbyCodeAlphabet, c) != nullptr) {
            code.push_back(c);
        } else {
            play(sound, 20);
            prompt = "CODE IS 0-9 A-Z (NO I L O U)";
        }
    }
}

JoinCodeEntry::Step JoinCodeEntry::key(SDL_Keycode key, SoundSink* sound) {
    if (key == SDLK_BACKSPACE) {
        if (!code.empty()) code.pop_back();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // A short code leaves the screen open and replaces the prompt; the characters typed so far
        // are kept.
        if (code.size() == kLobbyCodeLength) {
            play(sound, 10);
            return Step::Entered;
        }
        play(sound, 20);
        prompt = "ENTER ALL 6 CHARACTERS";
    } else if (key == SDLK_ESCAPE) {
        play(sound, 20);
        return Step::Cancelled;
    }
    return Step::Stay;
}

void JoinCodeScreen::draw(const UiContext& ui, const JoinCodeEntry& entry) {
    draw_text_input_box(ui, kBoxY,
                        DialogText{&entry.prompt, &entry.code, &kJoinLabel, &kCancelLabel});
}

bool JoinCodeScreen::run(const ScreenContext& context, std::string& code, bool& window_closed) {
    app_report("screen JoinCode");
    JoinCodeEntry entry;
    ScreenFrame frame(context);
    SDL_StartTextInput(context.window);
    // Text input is switched off on every way out.
    const auto finish = [&](bool entered, bool closed) {
        SDL_StopTextInput(context.window);
        window_closed = closed;
        // The caller's code is written only when the entry was completed; on cancel or close it
        // keeps its previous value.
        if (entered) code = entry.code;
        return entered;
    };
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return finish(false, true);
            if (event.type == SDL_EVENT_TEXT_INPUT) {
                entry.type(event.text.text, context.sound);
            } else if (event.type == SDL_EVENT_KEY_DOWN) {
                const JoinCodeEntry::Step step = entry.key(event.key.key, context.sound);
                if (step == JoinCodeEntry::Step::Entered) return finish(true, false);
                if (step == JoinCodeEntry::Step::Cancelled) return finish(false, false);
            }
        }
        frame.begin();
        draw(frame.ui(), entry);
        frame.end();
    }
}

}  // namespace zephon::game
