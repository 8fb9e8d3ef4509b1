// The test event script's reading: every wait and action, and the step a fault is in.
#include <gtest/gtest.h>

#include "app/event_script.h"

namespace zephon::game {
namespace {

// The text holds seven lines but ten steps: a ";" splits a line into steps, while the comment line
// and the empty step between ";;" add none. Words after an action's key, such as "repeat", set
// flags on that step.
TEST(EventScript, ReadsEveryWaitAndAction) {
    const ParsedScript parsed = parse_event_script(
        "start => key F3\n"
        "# a comment\n"
        "log netplay: match config agreed => key ctrl+q ; report screen Results => key Return "
        "repeat\n"
        "round 2 tick 100 => key shift+alt+Escape; tick 5 => text hello world\n"
        "frames 3 => shot /tmp/a b.bmp; ms 250 => quit;; now => key a\n"
        "every report slide DRAW => key Return\n"
        "tick 60 => mark\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.steps.size(), 10u);
    const auto& s = parsed.steps;
    EXPECT_EQ(s[0].wait, ScriptWait::Start);
    EXPECT_EQ(s[0].key, SDLK_F3);
    EXPECT_EQ(s[1].wait, ScriptWait::Log);
    EXPECT_EQ(s[1].wait_text, "netplay: match config agreed");
    EXPECT_EQ(s[1].key, SDLK_Q);
    // "ctrl" reads as the left control key, as "shift" and "alt" do on step 4.
    EXPECT_EQ(s[1].mod, SDL_KMOD_LCTRL);
    EXPECT_EQ(s[2].wait, ScriptWait::Report);
    EXPECT_EQ(s[2].wait_text, "screen Results");
    EXPECT_TRUE(s[2].repeat);
    EXPECT_EQ(s[3].wait, ScriptWait::Tick);
    EXPECT_EQ(s[3].round, 2);
    EXPECT_EQ(s[3].number, 100);
    EXPECT_EQ(s[3].mod, SDL_KMOD_LSHIFT | SDL_KMOD_LALT);
    EXPECT_EQ(s[3].key, SDLK_ESCAPE);
    // A tick wait without "round" holds -1 as its round.
    EXPECT_EQ(s[4].round, -1);
    EXPECT_EQ(s[4].action, ScriptAction::Text);
    // Text and shot actions keep their inner spaces: the action text runs to the end of the step.
    EXPECT_EQ(s[4].action_text, "hello world");
    EXPECT_EQ(s[5].wait, ScriptWait::Frames);
    EXPECT_EQ(s[5].action_text, "/tmp/a b.bmp");
    EXPECT_EQ(s[6].wait, ScriptWait::Ms);
    EXPECT_EQ(s[6].action, ScriptAction::Quit);
    EXPECT_EQ(s[7].key, SDLK_A);
    // The leading "every" of step 8 sets the flag that the plain step 7 lacks.
    EXPECT_FALSE(s[7].every);
    EXPECT_TRUE(s[8].every);
    EXPECT_EQ(s[8].wait, ScriptWait::Report);
    EXPECT_EQ(s[8].wait_text, "slide DRAW");
    EXPECT_EQ(s[9].action, ScriptAction::Mark);

    // The event is built from step 1 (ctrl+q), and its left-control modifier shows under the
    // SDL_KMOD_CTRL mask, which covers either control key.
    const SDL_Event event = script_key_event(s[1], nullptr);
    EXPECT_EQ(event.type, SDL_EVENT_KEY_DOWN);
    EXPECT_TRUE(event.key.down);
    EXPECT_EQ(event.key.scancode, SDL_SCANCODE_Q);
    EXPECT_TRUE(event.key.mod & SDL_KMOD_CTRL);
}

// Errors count steps from 1: in the first case step 1 reads fine, and the wait of step 2 is the
// one named.
TEST(EventScript, NamesTheFaultyStep) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"start => quit; later => quit", "step 2: unknown wait \"later\""},
        {"start quit", "step 1: expected \"WAIT => ACTION\""},
        {"tick x => quit", "step 1: \"tick\" needs a number"},
        {"round 1 => quit", "step 1: expected \"round R tick N\""},
        {"log => quit", "step 1: log needs a text"},
        {"now => key NoSuchKey", "step 1: unknown key \"NoSuchKey\""},
        {"now => key meta+a", "step 1: unknown modifier \"meta\""},
        {"now => key a twice", "step 1: unexpected \"twice\" after the key"},
        {"now => jump", "step 1: unknown action \"jump\""},
        {"start now => quit", "step 1: nothing may follow start"},
        {"every tick 5 => quit", "step 1: every needs a log or report wait"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parse_event_script(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // A fault discards every step, including those before it that read fine.
        EXPECT_TRUE(parsed.steps.empty()) << c.text;
    }
}

}  // namespace
}  // namespace zephon::game
