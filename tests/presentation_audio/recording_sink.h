#pragma once
// A sound sink that writes down every request and answers chance and random from a script,
// so the event mapping can be checked without audio.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "presentation/audio/sound_list.h"
#include "presentation/audio/sound_sink.h"

namespace zephon::game::testing {

class RecordingSink : public SoundSink {
public:
    void play(int group) override { calls.push_back("play " + std::to_string(group)); }
    void play_exact(int id, std::uint64_t count) override {
        calls.push_back("exact " + std::to_string(id) + " " + std::to_string(count));
    }
    // Throttled like the engine, through a list of its own; only starts are written down.
    void play_throttled(int group, std::uint64_t tick) override {
        if (throttle.pick_throttled(group, tick) >= 0) {
            calls.push_back("throttled " + std::to_string(group) + " " + std::to_string(tick));
        }
    }
    bool chance(int n) override {
        calls.push_back("chance " + std::to_string(n));
        bool v = !chances.empty() && chances.front();
        if (!chances.empty()) chances.pop_front();
        return v;
    }
    int random(int n) override {
        calls.push_back("random " + std::to_string(n));
        int v = randoms.empty() ? 0 : randoms.front();
        if (!randoms.empty()) randoms.pop_front();
        return v;
    }

    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    std::vector<std::string> calls;
    std::deque<bool> chances;
    std::deque<int> randoms;
    SoundList throttle = [] {
        SoundList l;
        l.load({{135, "JELLY1"}, {136, "JELLY2"}}, 1);
        return l;
    }();
};

}  // namespace zephon::game::testing
