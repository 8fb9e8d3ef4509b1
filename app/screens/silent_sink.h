#pragma once
// The sound sink of screens run without a sound device: they still take keys, and the
// sounds those keys ask for go nowhere.
#include "presentation/audio/sound_sink.h"

namespace zephon::game {

class SilentSink final : public SoundSink {
public:
    void play(int) override {}
    void play_exact(int, std::uint64_t) override {}
    void play_throttled(int, std::uint64_t) override {}
    bool chance(int) override { return false; }
    int random(int) override { return 0; }
};

// The context's sink, or `fallback` when there is none.
inline SoundSink& sink_or(SoundSink* sink, SilentSink& fallback) {
    return sink != nullptr ? *sink : fallback;
}

}  // namespace zephon::game
