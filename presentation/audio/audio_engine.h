#pragma once
// All sound of the program: short effects on up to 32 SDL audio streams that SDL's audio
// thread mixes, one voice stream where each line interrupts the last, and one looping music
// track. Samples are pushed whole from the main thread; nothing is resampled or mixed here.
// Until init succeeds every play request is ignored, while chance and random keep working.
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "presentation/audio/sample_cache.h"
#include "presentation/audio/sound_list.h"
#include "presentation/audio/sound_sink.h"

namespace zephon::game {

struct AudioStreamCloser {
    void operator()(SDL_AudioStream* stream) const { SDL_DestroyAudioStream(stream); }
};
using AudioStreamPtr = std::unique_ptr<SDL_AudioStream, AudioStreamCloser>;

class AudioEngine : public SoundSink {
public:
    static constexpr int kEffectStreams = 32;
    static constexpr int kDefaultLimit = 5;
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerSecond = kRate * kChannels * 2;
    static constexpr int kMusicLowWater = 2 * kBytesPerSecond;

    AudioEngine() = default;
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Starts audio on the default playback device and reads the sound and value lists of
    // the game folder. False leaves the engine silent; the caller says so in the log.
    bool init(const std::filesystem::path& game_dir, const std::function<void(float)>& progress);

    void play(int group) override;
    void play_exact(int id, std::uint64_t count) override;
    void play_throttled(int group, std::uint64_t tick) override;
    bool chance(int n) override;
    int random(int n) override;

    // A member of the group alone on the voice stream; nothing when the pick lies outside
    // [group, last_id] (a last id of -1 sets no upper bound). The pick counts either way.
    void play_voice(int group, int last_id);
    void play_music(int id);
    void stop_music();
    // Once per frame: queues the track again when less than 2 seconds remain queued.
    void pump_music();
    // One sample on a free effect stream (mixed) or on the voice stream.
    void play_id(int id, bool mixed);
    // The cached samples of an id; null when the id has no name.
    const std::vector<std::int16_t>* sample(int id);

    bool ready() const { return ready_; }
    int effect_limit() const { return limit_; }
    // Effect streams that still hold queued bytes.
    int busy_effects() const;
    int voice_queued() const;
    int music_queued() const;
    SampleCache& sample_cache() { return cache_; }

private:
    bool open_stream(AudioStreamPtr& stream);

    int limit_ = kDefaultLimit;
    std::array<AudioStreamPtr, kEffectStreams> effects_;
    AudioStreamPtr music_;
    AudioStreamPtr voice_;
    std::vector<std::int16_t> music_buffer_;

public:
    // Read by other parts, e.g. to ask whether a stage has a track of its own.
    SoundList sounds;

private:
    SampleCache cache_;
    bool audio_started_ = false;
    bool ready_ = false;
};

// Screen loops hold the engine as a sound sink; this pumps its music when it is the engine.
void pump_music(SoundSink* sink);

}  // namespace zephon::game
