#pragma once
// Between-round gates for tests: the local gate that always passes, and a gate whose answers
// the test scripts and whose calls it counts.
#include "app/round_gate.h"

namespace zephon::test {

// Never locked, always ready, never aborted.
class LocalRoundGate : public game::NetRoundGate {
public:
    void pump() override {}
    bool locked() override { return false; }
    void press() override {}
    bool ready() override { return true; }
    bool aborted() override { return false; }
};

class ScriptedGate : public game::NetRoundGate {
public:
    void pump() override { ++pumps; }
    bool locked() override {
        ++locked_calls;
        return is_locked;
    }
    void press() override { ++presses; }
    // Ready once `ready_after` presses were made; never while it is negative.
    bool ready() override { return ready_after >= 0 && presses >= ready_after; }
    bool aborted() override { return abort; }

    bool is_locked = false;
    int ready_after = -1;
    bool abort = false;
    int pumps = 0;
    int locked_calls = 0;
    int presses = 0;
};

}  // namespace zephon::test
