#pragma once
// Test seam: a scripted player for whole-program tests. Inert unless the environment
// variable ZEPHON_TEST_EVENTS is set; nothing else reads it.
//
// The variable holds the script itself, or "@" followed by the path of a file holding it.
// Steps are separated by new lines or ';', blank steps and steps starting with '#' are
// skipped. Each step is "WAIT => ACTION". Steps run in order: a step starts waiting when
// the one before it has fired, and only what happens from then on counts for it.
//
// WAIT (what the step waits for):
//   start              the program has booted (the window exists); fires at once
//   now                fires right after the step before it
//   log TEXT           a log line (status or warning) containing TEXT
//   report TEXT        the program reports the place TEXT: "screen <name>" for every
//                      screen entered, "slide <picture>" for every picture page
//                      (app_report); screens report their own names there
//   tick N             the networked round being played reaches round-relative tick N, or
//                      a demo run (round 0) has done N ticks
//   round R tick N     the same, in round R of the match (0 is the first)
//   frames N           N more frames have been presented
//   ms N               N more milliseconds of real time have passed
// ACTION (what it then does; pushed events take the path of a player's own events):
//   key [ctrl+][shift+][alt+]NAME [repeat]   a key press; NAME as SDL names keys
//                                             ("Escape", "Return", "Q", "F3", "Up")
//   text TEXT                                 typed text (a text input event)
//   quit                                      the window is closed
//   shot PATH                                 the next presented frame saved as a BMP
//   mark                                      nothing: the step's firing is logged
//                                             ("test events: step N fired"), which a
//                                             test waits for (a tick reached)
//
// A step whose WAIT starts with "every" ("every report screen Results => key Return") is a
// standing rule instead: it takes no place in the order and fires on every log line or
// report that matches, for as long as the script runs (only log and report waits). Rules
// cover pages whose number a run does not fix, such as the pages between rounds.
//
// Example: "log match config agreed => key F3; tick 100 => key Escape; slide DRAW => key
// Return". Pushed keys do not change SDL's keyboard state: a networked round's movement
// comes from the scripted seat input of the netplay front end instead.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zephon::game {

inline constexpr const char* kEventScriptVariable = "ZEPHON_TEST_EVENTS";

enum class ScriptWait : std::uint8_t { Start, Now, Log, Report, Tick, Frames, Ms };
enum class ScriptAction : std::uint8_t { Key, Text, Quit, Shot, Mark };

struct ScriptStep {
    ScriptWait wait = ScriptWait::Now;
    std::string wait_text;    // log, report
    std::int64_t number = 0;  // tick, frames, ms
    std::int32_t round = -1;  // tick: -1 for any round
    ScriptAction action = ScriptAction::Quit;
    std::string action_text;  // text, shot path
    SDL_Keycode key = 0;
    SDL_Keymod mod = SDL_KMOD_NONE;
    bool repeat = false;
    bool every = false;  // a standing rule
};

// The steps, or the reason the script cannot be read ("step N: ...").
struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::string error;
};
ParsedScript parse_event_script(const std::string& text);

// The key event a step pushes (a press, with the window's id).
SDL_Event script_key_event(const ScriptStep& step, SDL_Window* window);

// Reads the variable and runs the script until the returned guard is destroyed; an unset
// variable gives an empty guard, a script that cannot be read a warning and an empty guard.
class EventScriptGuard {
public:
    virtual ~EventScriptGuard() = default;
};
std::unique_ptr<EventScriptGuard> install_event_script_from_env();

// The netplay front end reports every tick of a networked round (round-relative); a demo run
// reports the ticks it has done, as round 0.
void event_script_tick(std::int32_t round, std::uint32_t tick);

}  // namespace zephon::game
