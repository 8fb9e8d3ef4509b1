/*
 * Reads a script of "WAIT => ACTION" steps and plays it into the running program as SDL events,
 * screenshots and log lines. The script comes from an environment variable, or from a file the
 * variable names after "@". Steps whose wait begins with "every" become standing rules; the others
 * run once each, in order. One ScriptRunner gathers points of the run from its log sink, the
 * report, frame and present hooks, the game's tick calls and a 10 ms poll thread, all passing
 * through offer(). offer() fires, under a lock, whatever has been reached, then pushes the events
 * and logs the lines after unlocking. Construction installs the sink, the hooks and the global
 * pointer; destruction stops the thread and removes them all again.
 */
#include "app/event_script.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include "app/app_clock.h"
#include "app/automation.h"
#include "data/platform/log.h"
#include "data/platform/whole_file.h"

namespace zephon::game {
namespace {

// Strips spaces, tabs and carriage returns at both ends; text that is all blanks gives "".
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The first word of `text` and the rest, both trimmed.
std::pair<std::string, std::string> first_word(const std::string& text) {
    const std::string t = trimmed(text);
    const auto space = t.find_first_of(" \t");
    if (space == std::string::npos) return {t, {}};
    return {t.substr(0, space), trimmed(t.substr(space))};
}

// Accepts plain decimal digits only, at most 12 of them, so the value never exceeds 999999999999.
// A sign, a space or empty text gives no number.
std::optional<std::int64_t> number_of(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Empty when the wait was read into `step`, else why not.
std::string parse_wait(const std::string& text, ScriptStep& step) {
    // Accepted forms are "start", "now", "log TEXT", "report TEXT", "tick N", "frames N", "ms N"
    // and "round R tick N". "every" may only come before log or report. For example, "round 2 tick
    // 300" sets round 2, number 300 and the Tick wait.
    std::string word, rest;
    std::tie(word, rest) = first_word(text);
    if (lower(word) == "every") {
        step.every = true;
        std::tie(word, rest) = first_word(rest);
        const std::string w = lower(word);
        if (w != "log" && w != "report") return "every needs a log or report wait";
    }
    // After "every", word is the wait that follows it, so "every log X" reaches the log branch
    // with X as its text.
    const std::string w = lower(word);
    if (w == "start" || w == "now") {
        step.wait = w == "start" ? ScriptWait::Start : ScriptWait::Now;
        return rest.empty() ? "" : "nothing may follow " + w;
    }
    if (w == "log" || w == "report") {
        step.wait = w == "log" ? ScriptWait::Log : ScriptWait::Report;
        step.wait_text = rest;
        return rest.empty() ? w + " needs a text" : "";
    }
    // The number is the whole rest for "tick 300", "frames 300" and "ms 300". The round form
    // replaces it with whatever follows "tick".
    std::string count = rest;
    if (w == "round") {
        const auto [r, tail] = first_word(rest);
        const auto [tick_word, n] = first_word(tail);
        const auto round = number_of(r);
        if (!round || lower(tick_word) != "tick") return "expected \"round R tick N\"";
        step.round = static_cast<std::int32_t>(*round);
        count = n;
        step.wait = ScriptWait::Tick;
    } else if (w == "tick") {
        step.wait = ScriptWait::Tick;
    } else if (w == "frames") {
        step.wait = ScriptWait::Frames;
    } else if (w == "ms") {
        step.wait = ScriptWait::Ms;
    } else {
        return "unknown wait \"" + word + "\"";
    }
    const auto n = number_of(count);
    if (!n) return "\"" + word + "\" needs a number";
    step.number = *n;
    return "";
}

// Each part before a "+" must be ctrl, shift or alt, and is added as the left-hand modifier. SDL
// names the remaining part. For "ctrl++", ctrl is taken, the key text becomes "+", and the loop
// stops because that "+" is last. Only "repeat" may follow the key.
std::string parse_key(const std::string& text, ScriptStep& step) {
    auto [key_text, rest] = first_word(text);
    if (!rest.empty()) {
        if (lower(rest) != "repeat") return "unexpected \"" + rest + "\" after the key";
        step.repeat = true;
    }
    std::size_t plus = key_text.find('+');
    // A lone "+" (or one at the end) is the key itself.
    while (plus != std::string::npos && plus + 1 < key_text.size()) {
        const std::string modifier = lower(key_text.substr(0, plus));
        if (modifier == "ctrl") {
            step.mod = static_cast<SDL_Keymod>(step.mod | SDL_KMOD_LCTRL);
        } else if (modifier == "shift") {
            step.mod = static_cast<SDL_Keymod>(step.mod | SDL_KMOD_LSHIFT);
        } else if (modifier == "alt") {
            step.mod = static_cast<SDL_Keymod>(step.mod | SDL_KMOD_LALT);
        } else {
            return "unknown modifier \"" + modifier + "\"";
        }
        key_text = key_text.substr(plus + 1);
        plus = key_text.find('+');
    }
    step.key = SDL_GetKeyFromName(key_text.c_str());
    return step.key == SDLK_UNKNOWN ? "unknown key \"" + key_text + "\"" : "";
}

// key, text and shot take the rest of the line; quit and mark take nothing after them.
std::string parse_action(const std::string& text, ScriptStep& step) {
    const auto [word, rest] = first_word(text);
    const std::string w = lower(word);
    if (w == "key") {
        step.action = ScriptAction::Key;
        return rest.empty() ? "key needs a name" : parse_key(rest, step);
    }
    if (w == "text" || w == "shot") {
        step.action = w == "text" ? ScriptAction::Text : ScriptAction::Shot;
        step.action_text = rest;
        return rest.empty() ? w + " needs a text" : "";
    }
    if (w == "quit" || w == "mark") {
        step.action = w == "quit" ? ScriptAction::Quit : ScriptAction::Mark;
        return rest.empty() ? "" : "nothing may follow " + w;
    }
    return "unknown action \"" + word + "\"";
}

// A point of the program's run a waiting step may be looking for.
struct ScriptPoint {
    ScriptWait kind = ScriptWait::Now;  // Now: nothing happened, only the clocks moved
    const std::string* text = nullptr;
    std::int32_t round = 0;
    std::int64_t tick = 0;
};

class ScriptRunner final : public EventScriptGuard {
public:
    ScriptRunner(std::vector<ScriptStep> steps, SDL_Window* window);
    ~ScriptRunner() override;

    void offer(const ScriptPoint& point);
    void frame_presented();
    void before_present(SDL_Renderer* renderer);

private:
    bool reached(const ScriptStep& step, const ScriptPoint& point) const;
    void fire(const ScriptStep& step);
    void poll_loop();

    std::mutex mutex_;
    std::vector<ScriptStep> steps_;  // never changed after construction: texts stay put
    std::vector<ScriptStep> rules_;  // the standing rules, likewise
    // Index of the next ordered step; it only grows.
    std::size_t next_ = 0;
    SDL_WindowID window_;
    // Atomic because the poll thread reads it through reached() while the frame hook adds to it.
    std::atomic<std::uint64_t> frames_{0};
    // These two hold the frame count and the time of the last fired step, which Frames and Ms
    // waits measure from. Before the first step fires, the time is the construction time.
    std::uint64_t frames_at_fire_ = 0;
    std::chrono::steady_clock::time_point fired_at_;
    // The screenshot path a Shot step left, taken once by before_present.
    std::optional<std::string> shot_;
    // Pushed and logged once the lock is released: an event watch or a log sink may come
    // back into offer().
    std::vector<SDL_Event> events_;
    std::vector<std::string> fired_;

    std::mutex stop_mutex_;
    std::condition_variable stop_signal_;
    bool stopping_ = false;
    std::thread poller_;
    LogSink previous_sink_;
};

// The runner the log sink and event_script_tick reach; null when no script runs.
std::atomic<ScriptRunner*> running{nullptr};
LogSink chained_sink = nullptr;

// Passes the line to the earlier sink first, then offers it as a Log point. The line is copied
// because the point only holds a pointer to it.
void script_log_sink(std::uint8_t level, const std::string_view& text) {
    if (chained_sink != nullptr) chained_sink(level, text);
    if (ScriptRunner* runner = running.load()) {
        const std::string line(text);
        runner->offer({ScriptWait::Log, &line});
    }
}

// Starts the poll thread last, after every field and hook is in place. The Start offer fires at
// once any leading steps whose waits are already met.
ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, SDL_Window* window)
    : steps_(),
      window_(window != nullptr ? SDL_GetWindowID(window) : 0),
      fired_at_(std::chrono::steady_clock::now()),
      previous_sink_(log_sink) {
    for (ScriptStep& step : steps) (step.every ? rules_ : steps_).push_back(std::move(step));
    chained_sink = previous_sink_;
    running.store(this);
    log_sink = script_log_sink;
    set_report_hook([this](const std::string& where) { offer({ScriptWait::Report, &where}); });
    set_frame_hook([this](std::uint64_t) { frame_presented(); });
    set_present_hook([this](SDL_Renderer* renderer) { before_present(renderer); });
    offer({ScriptWait::Start});
    poller_ = std::thread([this] { poll_loop(); });
}

// Stops and joins the poll thread before removing the hooks and the sink, so no offer runs while
// they are being taken down.
ScriptRunner::~ScriptRunner() {
    {
        std::lock_guard lock(stop_mutex_);
        stopping_ = true;
    }
    stop_signal_.notify_all();
    poller_.join();
    set_present_hook(nullptr);
    set_frame_hook(nullptr);
    set_report_hook(nullptr);
    log_sink = previous_sink_;
    running.store(nullptr);
}

// Offers an empty point every 10 ms, so Frames and Ms waits are checked even when nothing else
// calls offer. The wait returns at once when stopping_ is set.
void ScriptRunner::poll_loop() {
    std::unique_lock lock(stop_mutex_);
    while (
        !stop_signal_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopping_; }))
        offer({});
}

// Start and Now are met by any point. Log matches a substring; Report matches the whole text
// exactly. Tick needs the point's tick to reach the number, in the given round unless that round
// is negative. For "frames 3", with the last step fired at frame 100, the wait is met once the
// count reaches 103.
bool ScriptRunner::reached(const ScriptStep& step, const ScriptPoint& point) const {
    switch (step.wait) {
    case ScriptWait::Start:
    case ScriptWait::Now: return true;
    case ScriptWait::Log:
        // Log and Report points always carry a text from the callers shown: the sink's line or the
        // report's name.
        return point.kind == ScriptWait::Log &&
               point.text->find(step.wait_text) != std::string::npos;
    case ScriptWait::Report:
        return point.kind == ScriptWait::Report && *point.text == step.wait_text;
    case ScriptWait::Tick:
        return point.kind == ScriptWait::Tick && point.tick >= step.number &&
               (step.round < 0 || step.round == point.round);
    case ScriptWait::Frames:
        return frames_.load() - frames_at_fire_ >= static_cast<std::uint64_t>(step.number);
    case ScriptWait::Ms:
        return std::chrono::steady_clock::now() - fired_at_ >=
               std::chrono::milliseconds(step.number);
    }
    return false;
}

void ScriptRunner::offer(const ScriptPoint& point) {
    std::vector<SDL_Event> events;
    std::vector<std::string> fired;
    {
        std::lock_guard lock(mutex_);
        // A rule never answers the script's own lines.
        const bool own_line =
            point.kind == ScriptWait::Log && point.text->rfind("test events:", 0) == 0;
        // Rules answer only log and report points, and each matching rule fires on every match
        // without moving next_.
        if ((point.kind == ScriptWait::Log || point.kind == ScriptWait::Report) && !own_line) {
            for (const ScriptStep& rule : rules_) {
                if (!reached(rule, point)) continue;
                fire(rule);
                // fire() logs a step number, which means nothing for a rule, so that line is
                // replaced with the rule's text.
                fired_.back() = "test events: rule \"" + rule.wait_text + "\" fired";
            }
        }
        ScriptPoint current = point;
        // Steps can fire in a chain. For "log ready => key a; now => key b; frames 2 => key c",
        // the "ready" line fires a and b together, because the empty point meets now, and c waits
        // for two more frames.
        while (next_ < steps_.size() && reached(steps_[next_], current)) {
            fire(steps_[next_]);
            ++next_;
            frames_at_fire_ = frames_.load();
            fired_at_ = std::chrono::steady_clock::now();
            // The point that fired this step is spent: the next one waits for its own.
            current = {};
        }
        events.swap(events_);
        fired.swap(fired_);
    }
    for (SDL_Event& event : events) SDL_PushEvent(&event);
    for (const std::string& line : fired) log_info("%s", line.c_str());
}

// Shot only records a path for before_present. Mark creates no event but is still logged. An event
// whose type stays 0 is not queued.
void ScriptRunner::fire(const ScriptStep& step) {
    SDL_Event event{};
    switch (step.action) {
    case ScriptAction::Key: event = script_key_event(step, SDL_GetWindowFromID(window_)); break;
    case ScriptAction::Text:
        event.type = SDL_EVENT_TEXT_INPUT;
        event.text.windowID = window_;
        event.text.text = step.action_text.c_str();
        break;
    case ScriptAction::Quit: event.type = SDL_EVENT_QUIT; break;
    case ScriptAction::Shot: shot_ = step.action_text; break;
    case ScriptAction::Mark: break;
    }
    if (event.type != 0) events_.push_back(event);
    fired_.push_back("test events: step " + std::to_string(next_ + 1) + " fired");
}

// Offers right after counting, so a Frames wait can fire on the frame that met it.
void ScriptRunner::frame_presented() {
    frames_.fetch_add(1);
    offer({});
}

// The path is taken under the lock but saved outside it, and each screenshot is taken at most
// once.
void ScriptRunner::before_present(SDL_Renderer* renderer) {
    std::optional<std::string> shot;
    {
        std::lock_guard lock(mutex_);
        shot.swap(shot_);
    }
    if (!shot) return;
    const bool saved = save_screenshot(renderer, std::filesystem::path(*shot));
    log_info("test events: %s %s", saved ? "saved" : "could not save", shot->c_str());
}

}  // namespace

// The loop runs one index past the end, so a last step with no closing newline or ";" is still
// parsed. Blank and "#" lines are skipped and not counted. The first error discards every step:
// "start => key a; bogus" gives "step 2: expected \"WAIT => ACTION\"".
ParsedScript parse_event_script(const std::string& text) {
    ParsedScript parsed;
    std::string line;
    int number = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != ';') {
            line += text[i];
            continue;
        }
        const std::string step_text = trimmed(line);
        line.clear();
        if (step_text.empty() || step_text[0] == '#') continue;
        ++number;
        ScriptStep step;
        const auto arrow = step_text.find("=>");
        std::string error = arrow == std::string::npos ? "expected \"WAIT => ACTION\"" : "";
        if (error.empty()) error = parse_wait(step_text.substr(0, arrow), step);
        // Reached only when the arrow was found, so arrow + 2 lies within the text.
        if (error.empty()) error = parse_action(step_text.substr(arrow + 2), step);
        if (!error.empty()) {
            parsed.steps.clear();
            parsed.error = "step " + std::to_string(number) + ": " + error;
            return parsed;
        }
        parsed.steps.push_back(std::move(step));
    }
    return parsed;
}

// The scancode is derived from the key. With no window, the window id is 0.
SDL_Event script_key_event(const ScriptStep& step, SDL_Window* window) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.key.key = step.key;
    event.key.scancode = SDL_GetScancodeFromKey(step.key, nullptr);
    event.key.mod = step.mod;
    event.key.down = true;
    event.key.repeat = step.repeat;
    return event;
}

// An unset or empty variable installs nothing. A file that cannot be read, or a parse error, is
// logged as a warning and also installs nothing.
std::unique_ptr<EventScriptGuard> install_event_script_from_env() {
    const char* value = std::getenv(kEventScriptVariable);
    if (value == nullptr || *value == '\0') return nullptr;
    std::string text = value;
    if (text[0] == '@') {
        try {
            const std::vector<std::uint8_t> bytes = read_file(text.substr(1));
            text.assign(bytes.begin(), bytes.end());
        } catch (const std::exception& error) {
            log_warn("test events: %s", error.what());
            return nullptr;
        }
    }
    ParsedScript parsed = parse_event_script(text);
    if (!parsed.error.empty()) {
        log_warn("test events: %s", parsed.error.c_str());
        return nullptr;
    }
    // Events go to the window with keyboard focus, else to the first window. The window may still
    // be null, giving window id 0.
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (window == nullptr) {
        int count = 0;
        SDL_Window** windows = SDL_GetWindows(&count);
        if (windows != nullptr && count > 0) window = windows[0];
        SDL_free(windows);
    }
    return std::make_unique<ScriptRunner>(std::move(parsed.steps), window);
}

// Does nothing when no script is running.
void event_script_tick(std::int32_t round, std::uint32_t tick) {
    if (ScriptRunner* runner = running.load())
        runner->offer({ScriptWait::Tick, nullptr, round, static_cast<std::int64_t>(tick)});
}

}  // namespace zephon::game
