/*
 * Owns the program's SDL audio: init starts the subsystem, opens the effect streams, loads and
 * seeds the sound list and sets ready_ last, and each play path checks ready_ first. Effects take
 * the first idle effect stream, a voice clears the single voice stream before its line, and music
 * is read whole into music_buffer_, which pump_music queues again whenever the stream runs low.
 * What is playing is known only through SDL's queued byte counts.
 */
#include "presentation/audio/audio_engine.h"

#include <exception>
#include <stdexcept>

#include "data/platform/log.h"
#include "data/platform/whole_file.h"
#include "data/texts/res_table.h"

namespace zephon::game {
namespace {

// The id in the value list whose value, when it lies in 1..31, replaces the default effect limit.
constexpr int kLimitValueId = 8;

// Signed 16-bit little-endian stereo at 22050 Hz, the layout of the int16 samples that put_samples
// pushes unchanged.
const SDL_AudioSpec kSpec{SDL_AUDIO_S16LE, AudioEngine::kChannels, AudioEngine::kRate};

int queued_bytes(const AudioStreamPtr& stream) {
    return stream ? SDL_GetAudioStreamQueued(stream.get()) : 0;
}

void put_samples(SDL_AudioStream* stream, const std::vector<std::int16_t>& samples) {
    int bytes = static_cast<int>(samples.size() * sizeof(std::int16_t)) & ~1;
    SDL_PutAudioStreamData(stream, samples.data(), bytes);
}

}  // namespace

// Streams are destroyed while the audio subsystem is still up; the subsystem is quit only when
// this engine started it.
AudioEngine::~AudioEngine() {
    for (AudioStreamPtr& stream : effects_) stream.reset();
    music_.reset();
    voice_.reset();
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioEngine::open_stream(AudioStreamPtr& stream) {
    stream.reset(
        SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &kSpec, nullptr, nullptr));
    if (!stream) return false;
    // SDL opens a device stream paused, so nothing queued would be heard without this resume.
    SDL_ResumeAudioStreamDevice(stream.get());
    return true;
}

bool AudioEngine::init(const std::filesystem::path& game_dir,
                       const std::function<void(float)>& progress) {
    auto report = [&](float f) {
        if (progress) progress(f);
    };
    report(0.05f);
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) return false;
    // Set at once so the destructor quits the subsystem even when a later step returns false.
    audio_started_ = true;

    for (int i = 0; i < kEffectStreams; ++i) {
        if (!open_stream(effects_[static_cast<std::size_t>(i)])) return false;
        if (i == 16) report(0.4f);
    }
    report(0.6f);

    const std::filesystem::path res = game_dir / "DATA" / "RES";
    TextTable names;
    try {
        names = read_sound_list(res / "SOUNDLST.RES");
    } catch (const std::exception&) {
        return false;
    }

    // Unreadable or out-of-range values fall back to 5: a stored value of 40 or of 0 leaves the
    // limit at 5.
    limit_ = kDefaultLimit;
    try {
        ValueTable values = read_value_table(res / "VALUELST.RES");
        if (auto it = values.values.find(kLimitValueId);
            it != values.values.end() && it->second > 0 && it->second < kEffectStreams) {
            limit_ = static_cast<int>(it->second);
        }
    } catch (const std::exception&) {
        limit_ = kDefaultLimit;
    }

    // The list's one error must not end the start-up: the game goes on silent.
    try {
        // The seed is the low 32 bits of the performance counter, so each run thins the families
        // and rotates variants differently.
        sounds.load(names.entries, static_cast<std::uint32_t>(SDL_GetPerformanceCounter()));
    } catch (const std::out_of_range& e) {
        log_warn("%s", e.what());
        return false;
    }
    report(0.8f);

    open_stream(music_);  // either may fail: a missing stream just stays silent
    open_stream(voice_);

    cache_.set_folder(game_dir / "DATA" / "SOUND");
    ready_ = true;
    report(1.0f);
    return true;
}

void AudioEngine::play(int group) {
    if (ready_) play_id(sounds.pick(group), true);
}

void AudioEngine::play_exact(int id, std::uint64_t count) {
    if (ready_) play_id(sounds.set_count(id, count), true);
}

void AudioEngine::play_throttled(int group, std::uint64_t tick) {
    if (ready_) play_id(sounds.pick_throttled(group, tick), true);
}

bool AudioEngine::chance(int n) {
    if (n < 1) return false;
    return sounds.next_random() % static_cast<std::uint32_t>(n) == 0;
}

int AudioEngine::random(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(sounds.next_random() % static_cast<std::uint32_t>(n));
}

void AudioEngine::play_voice(int group, int last_id) {
    if (!ready_) return;
    int id = sounds.pick(group);
    if (id < 0) return;
    if (last_id >= 0 && (id < group || id > last_id)) return;
    play_id(id, false);
}

const std::vector<std::int16_t>* AudioEngine::sample(int id) {
    const std::string* name = sounds.name(id);
    if (name == nullptr) return nullptr;
    return &cache_.get(*name);
}

void AudioEngine::play_id(int id, bool mixed) {
    if (!ready_ || id < 0) return;
    const std::vector<std::int16_t>* samples = sample(id);
    if (samples == nullptr || samples->empty()) return;

    SDL_AudioStream* target = nullptr;
    // Effects take the first idle stream, and busy counts those still holding data. With a limit
    // of 5, a request plays when 5 streams are busy and is dropped once 6 are.
    if (mixed) {
        int busy = 0;
        for (const AudioStreamPtr& stream : effects_) {
            if (!stream) continue;
            if (SDL_GetAudioStreamQueued(stream.get()) > 0) {
                ++busy;
            } else if (target == nullptr) {
                target = stream.get();
            }
        }
        if (target == nullptr || busy > limit_) return;
    } else {
        if (!voice_) return;
        target = voice_.get();
        // Dropping what the voice stream still holds cuts the previous line off.
        SDL_ClearAudioStream(target);
    }
    put_samples(target, *samples);
    SDL_FlushAudioStream(target);
}

void AudioEngine::play_music(int id) {
    if (!ready_ || !music_) return;
    const std::string* name = sounds.name(id);
    if (name == nullptr) return;
    try {
        music_buffer_ = read_rss(sample_path(cache_.folder(), *name));
    } catch (const std::exception&) {
        music_buffer_.clear();  // the old track plays out and is not renewed
        return;
    }
    // The old track is cut off and the new one queued once only after a successful read.
    SDL_ClearAudioStream(music_.get());
    put_samples(music_.get(), music_buffer_);
}

void AudioEngine::stop_music() {
    music_buffer_.clear();
    if (ready_ && music_) SDL_ClearAudioStream(music_.get());
}

void AudioEngine::pump_music() {
    if (!ready_ || !music_ || music_buffer_.empty()) return;
    // kMusicLowWater is 2 × 88200 = 176400 bytes; below it the whole buffer is appended again, so
    // the track starts over after its end.
    if (SDL_GetAudioStreamQueued(music_.get()) < kMusicLowWater) {
        put_samples(music_.get(), music_buffer_);
    }
}

int AudioEngine::busy_effects() const {
    int busy = 0;
    for (const AudioStreamPtr& stream : effects_) {
        if (queued_bytes(stream) > 0) ++busy;
    }
    return busy;
}

int AudioEngine::voice_queued() const { return queued_bytes(voice_); }

int AudioEngine::music_queued() const { return queued_bytes(music_); }

void pump_music(SoundSink* sink) {
    if (auto* engine = dynamic_cast<AudioEngine*>(sink)) engine->pump_music();
}

}  // namespace zephon::game
