#pragma once
// Everything that wants a sound asks through this interface: the audio engine implements
// it, the event mapper and the screens only ever see it, and tests record what it is asked.
#include <cstdint>

namespace zephon::game {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // One member of the group (a run of consecutive defined ids) on a free effect stream.
    virtual void play(int group) = 0;
    // Sets the id's play count to min(count, 2^31 - 1) and plays exactly that id.
    virtual void play_exact(int id, std::uint64_t count) = 0;
    // Like play, but nothing when the same group started less than 3 ticks before `tick`.
    virtual void play_throttled(int group, std::uint64_t tick) = 0;
    // True with probability 1 in n; false without a draw for n below 1.
    virtual bool chance(int n) = 0;
    // A number 0 .. n - 1; 0 without a draw for n of 0 or less.
    virtual int random(int n) = 0;
};

}  // namespace zephon::game
