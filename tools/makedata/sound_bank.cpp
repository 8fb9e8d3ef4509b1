/*
 * Defines the sample list, its text form, and a small synthesizer that renders each sample as
 * stereo 16-bit audio at 22050 Hz. build_entries fills the id table once, sorted by id, and
 * sound_entries caches it for sound_list_text and for callers of synthesize. synthesize picks a
 * recipe by the entry's kind and varies it by the entry's variant. It draws tones and filtered
 * noise into a Synth, and the Synth's bytes() then normalizes the result and interleaves the
 * channels.
 */
#include "tools/makedata/sound_bank.h"

#include <algorithm>
#include <cmath>

namespace zephon::tools {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

std::vector<SoundEntry> build_entries() {
    std::vector<SoundEntry> e;
    // Each group takes ids first to first + count - 1, variants from 0 upward, and a 1-based name
    // suffix unless the group has one member: group(10, 2, "ACCEPT") gives 10 ACCEPT1 and 11
    // ACCEPT2.
    auto group = [&](int first, int count, const std::string& stem, SoundKind kind) {
        for (int i = 0; i < count; ++i) {
            e.push_back({first + i, count == 1 ? stem : stem + std::to_string(i + 1), kind, i});
        }
    };
    group(10, 2, "ACCEPT", SoundKind::Accept);
    group(20, 2, "CLICK", SoundKind::Click);
    group(40, 1, "REFUSE", SoundKind::Refuse);
    group(100, 3, "DROP", SoundKind::Place);
    group(120, 2, "KICK", SoundKind::Kick);
    group(130, 1, "STOP", SoundKind::Stop);
    group(135, 2, "JELLY", SoundKind::Jelly);
    group(140, 3, "WALL", SoundKind::Wall);
    group(150, 2, "PUNCH", SoundKind::Punch);
    group(160, 1, "BOUNCE", SoundKind::Bounce);
    group(170, 1, "GRAB", SoundKind::Grab);
    group(200, 6, "EXPLO", SoundKind::Explosion);  // thinned to 3
    group(300, 1, "DEATH", SoundKind::Death);
    // One voice line per id 341..364 (chosen by tick and seat). The trampoline's group 350
    // lies inside that range; id 350 is its spring sound and the run 350..364 follows it.
    for (int id = 341; id <= 364; ++id) {
        if (id == 350) {
            e.push_back({350, "BOING", SoundKind::Boing, 0});
        } else {
            // Voice ids take the name VOX(id - 340) and the variant id - 341, so 341 is VOX1 with
            // variant 0 and 364 is VOX24 with variant 23.
            e.push_back({id, "VOX" + std::to_string(id - 340), SoundKind::Voice, id - 341});
        }
    }
    group(400, 10, "PICKUP", SoundKind::Pickup);  // thinned to 7
    group(550, 1, "AUTODROP", SoundKind::AutoDrop);
    group(700, 10, "LATEV", SoundKind::Voice);  // thinned to 7
    e.push_back({1000, "TITLEMUS", SoundKind::Music, 0});
    e.push_back({1010, "MENUMUS", SoundKind::Music, 1});
    e.push_back({1020, "SETUPMUS", SoundKind::Music, 2});
    e.push_back({1040, "NETMUS", SoundKind::Music, 3});
    for (int s = 0; s <= 10; ++s)
        e.push_back({1100 + s, "STAGE" + std::to_string(s), SoundKind::Music, 4 + s});
    e.push_back({1120, "GAMEMUS", SoundKind::Music, 15});
    e.push_back({1130, "WINMUS", SoundKind::Music, 16});
    group(1200, 4, "FULLLD", SoundKind::FullLoad);  // thinned to 2
    e.push_back({1300, "RINGTICK", SoundKind::Ring, 0});
    e.push_back({1310, "RINGSTOP", SoundKind::Ring, 1});
    e.push_back({1320, "RINGCLOG", SoundKind::Ring, 2});
    e.push_back({1330, "WARP", SoundKind::Warp, 0});
    group(1400, 10, "SPECL", SoundKind::Special);  // thinned to 7
    group(1700, 4, "DRAWV", SoundKind::Voice);
    group(2000, 4, "WINV", SoundKind::Voice);
    group(2300, 10, "SICK", SoundKind::Infect);  // thinned to 8
    e.push_back({2600, "BYE", SoundKind::Voice, 5});
    group(2700, 7, "HURRY", SoundKind::Hurry);  // thinned to 5
    e.push_back({2800, "HELLO", SoundKind::Voice, 7});
    for (int k = 0; k <= 8; ++k) {
        for (int m = 0; m < 5; ++m) {  // thinned to 4 per disease
            // The entries of disease k start at 3000 + 50k and each id is then raised by m, so the
            // third entry of disease 2 is id 3102, named DZ2_3, with variant 12.
            e.push_back({3000 + 50 * k, "DZ" + std::to_string(k) + "_" + std::to_string(m + 1),
                         SoundKind::Infect, k * 5 + m});
            e.back().id += m;
        }
    }
    // Sorting puts the entries, and so the list text, in ascending id order whatever order the
    // groups were pushed in.
    std::sort(e.begin(), e.end(),
              [](const SoundEntry& a, const SoundEntry& b) { return a.id < b.id; });
    return e;
}

struct Synth {
    std::vector<double> left, right;
    // This is the state of a linear congruential generator; the fixed seed makes the noise, and so
    // every written sample, the same on each run.
    std::uint32_t noise_state = 0x2545F491u;

    explicit Synth(double seconds)
        : left(static_cast<std::size_t>(seconds * kRate)), right(left.size()) {}
    double noise() {
        noise_state = noise_state * 1664525u + 1013904223u;
        // The top 24 bits of the state (0 to 16777215) divided by 2^23 and shifted down by 1 give
        // noise in [-1, 1).
        return static_cast<double>(noise_state >> 8) / 8388608.0 - 1.0;
    }
    // A tone gliding from f0 to f1 with an attack/decay envelope; `shape` 0 sine, 1 square,
    // 2 triangle. Pan -1 left .. 1 right.
    void tone(double start, double dur, double f0, double f1, double amp, int shape, double pan = 0,
              double vibrato = 0) {
        double phase = 0;
        std::size_t a = static_cast<std::size_t>(start * kRate);
        std::size_t n = static_cast<std::size_t>(dur * kRate);
        // The loop stops at the end of the buffer, so a tone that would run past the sample's
        // length is cut short.
        for (std::size_t i = 0; i < n && a + i < left.size(); ++i) {
            double t = static_cast<double>(i) / n;
            double f = f0 + (f1 - f0) * t;
            f *= 1 + vibrato * std::sin(2 * kPi * 6 * i / kRate);
            phase += 2 * kPi * f / kRate;
            double w = std::sin(phase);
            // The square wave is the sign of the sine at ±0.6; the triangle wave is 2/pi times the
            // arcsine of the sine, which stays within ±1.
            if (shape == 1) w = w > 0 ? 0.6 : -0.6;
            if (shape == 2) w = 2 / kPi * std::asin(w);
            // The envelope is the product of a linear rise that reaches 1 at t = 1/40 and a decay
            // (1 - t)^1.5 that ends at 0.
            double env = std::min(1.0, t * 40) * std::pow(1 - t, 1.5);
            add(a + i, w * env * amp, pan);
        }
    }
    // Noise through a one-pole low-pass whose cut-off falls over time: a blast or a thud.
    void blast(double start, double dur, double amp, double bright0, double bright1,
               double pan = 0) {
        std::size_t a = static_cast<std::size_t>(start * kRate);
        std::size_t n = static_cast<std::size_t>(dur * kRate);
        double y = 0;
        for (std::size_t i = 0; i < n && a + i < left.size(); ++i) {
            double t = static_cast<double>(i) / n;
            double k = bright0 + (bright1 - bright0) * t;
            // This is a one-pole low-pass: k near 1 lets the noise through bright, while a small k
            // smooths it to a rumble; the wall sound falls from 0.25 to 0.03.
            y += k * (noise() - y);
            double env = std::min(1.0, t * 200) * std::pow(1 - t, 2.2);
            add(a + i, y * env * amp, pan);
        }
    }
    void add(std::size_t i, double v, double pan) {
        // Panning only attenuates the far side: pan 0.4 leaves the right channel at full and the
        // left at 0.6, and pan -0.4 does the reverse.
        left[i] += v * (1 - std::max(0.0, pan));
        right[i] += v * (1 + std::min(0.0, pan));
    }
    std::vector<std::uint8_t> bytes() const {
        double peak = 1e-9;
        for (std::size_t i = 0; i < left.size(); ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        // Loud buffers are scaled so their peak lands at 27000, while buffers peaking below 0.9
        // get a fixed factor of 30000 and are not boosted; the 1e-9 floor keeps a silent buffer
        // from dividing by zero.
        double gain = std::min(1.0, 0.9 / peak) * 30000;
        std::vector<std::uint8_t> out;
        out.reserve(left.size() * 4);
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Frames are interleaved left then right, each as a little-endian signed 16-bit
            // sample, 4 bytes per frame.
            for (double v : {left[i], right[i]}) {
                auto s =
                    static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -32767.0, 32767.0)));
                out.push_back(static_cast<std::uint8_t>(s & 0xFF));
                out.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
            }
        }
        return out;
    }
};

// A stand-in for a spoken line: three or four syllables of a buzzy voiced tone with
// vibrato, rising or falling like speech.
void voice_line(Synth& s, int variant, double base) {
    // Variant 4 gives 2 + 1 = 3 syllables. Each syllable is a triangle tone plus a quieter sine
    // near its octave; the last syllable falls to 0.8 of its pitch and the others rise 5%.
    int syllables = 2 + variant % 3;
    double t = 0.02;
    for (int k = 0; k < syllables; ++k) {
        double f = base * (1 + 0.12 * std::sin(variant * 1.7 + k * 2.1));
        double d = 0.13 + 0.05 * ((variant + k) % 3);
        s.tone(t, d, f, f * (k == syllables - 1 ? 0.8 : 1.05), 0.5, 2, 0, 0.02);
        s.tone(t, d, f * 2.02, f * 2.1, 0.18, 0, 0, 0.02);
        t += d + 0.03;
    }
}

// An eight-second loop: bass on the beat, an arpeggio above it, hats and a kick.
void music(Synth& s, int track) {
    // The track number sets tempo, progression, key and mode: track 1 runs at 120 bpm, uses
    // progression 0 3 5 7, sits 5 semitones above 110 Hz (about 146.8 Hz) and is minor.
    const double bpm = 112 + (track % 5) * 8;
    const double beat = 60.0 / bpm;
    const int roots[4][4] = {{0, 5, 7, 5}, {0, 3, 5, 7}, {0, 8, 5, 7}, {0, 5, 3, 7}};
    const int* prog = roots[track % 4];
    const double key = 110.0 * std::pow(2.0, (track * 5 % 12) / 12.0);
    const bool minor = track % 2 == 1;
    const int chord[3] = {0, minor ? 3 : 4, 7};
    // Only whole beats that fit in eight seconds are played: track 0 at 112 bpm has beats of about
    // 0.536 s, which gives 14.
    const int beats = static_cast<int>(8.0 / beat);
    for (int b = 0; b < beats; ++b) {
        int bar = (b / 4) % 4;
        double root = key * std::pow(2.0, prog[bar] / 12.0);
        double t = b * beat;
        s.tone(t, beat * 0.9, root / 2, root / 2, 0.45, 2);
        s.tone(t, 0.12, 120, 45, 0.6, 0);  // kick
        s.blast(t + beat / 2, 0.05, 0.12, 0.9, 0.9, 0.3);
        for (int k = 0; k < 4; ++k) {
            // The arpeggio cycles through six sixteenth notes (root, third, fifth, then the same
            // an octave up) and alternates pan between -0.4 and 0.4, starting on the left.
            int step = (b * 4 + k) % 6;
            int note = chord[step % 3] + (step >= 3 ? 12 : 0);
            double f = root * 2 * std::pow(2.0, note / 12.0);
            s.tone(t + k * beat / 4, beat / 4 * 0.9, f, f, 0.16, 1, (k % 2) ? 0.4 : -0.4);
        }
    }
}

}  // namespace

const std::vector<SoundEntry>& sound_entries() {
    static const std::vector<SoundEntry> entries = build_entries();
    return entries;
}

std::string sound_list_text() {
    // The text starts with two comment lines marked ';', then one 'id, name' line per entry in id
    // order.
    std::string out = "; Sound list: id, sample name (DATA\\SOUND\\<name>.RSS)\n";
    out += "; A group is the run of consecutive ids from its first id.\n";
    for (const SoundEntry& e : sound_entries()) {
        out += std::to_string(e.id) + ", " + e.name + "\n";
    }
    return out;
}

std::vector<std::uint8_t> synthesize(const SoundEntry& e) {
    const int v = e.variant;
    // The pitch factor comes from the variant: 1.00 for variant 0 up to 1.28 for variant 4,
    // repeating every five.
    const double up = 1 + 0.07 * (v % 5);
    switch (e.kind) {
    case SoundKind::Click: {
        Synth s(0.05);
        s.tone(0, 0.04, 1800 * up, 1500 * up, 0.5, 1);
        return s.bytes();
    }
    case SoundKind::Accept: {
        Synth s(0.25);
        s.tone(0, 0.1, 660 * up, 660 * up, 0.5, 1);
        s.tone(0.1, 0.14, 990 * up, 990 * up, 0.5, 1);
        return s.bytes();
    }
    case SoundKind::Refuse: {
        Synth s(0.3);
        s.tone(0, 0.28, 160, 110, 0.6, 1);
        return s.bytes();
    }
    case SoundKind::Place: {
        Synth s(0.18);
        s.tone(0, 0.15, 220 * up, 90, 0.7, 0);
        s.blast(0, 0.05, 0.3, 0.5, 0.1);
        return s.bytes();
    }
    case SoundKind::Kick: {
        Synth s(0.2);
        s.blast(0, 0.06, 0.6, 0.6, 0.2);
        s.tone(0.02, 0.15, 400 * up, 200, 0.4, 2);
        return s.bytes();
    }
    case SoundKind::Stop: {
        Synth s(0.15);
        s.tone(0, 0.12, 150, 80, 0.7, 0);
        return s.bytes();
    }
    case SoundKind::Jelly: {
        Synth s(0.35);
        s.tone(0, 0.3, 300 * up, 500 * up, 0.6, 0, 0, 0.08);
        return s.bytes();
    }
    case SoundKind::Wall: {
        Synth s(0.5);
        s.blast(0, 0.45, 0.8, 0.25, 0.03);
        s.tone(0, 0.4, 70 + v * 10, 50, 0.6, 2);
        return s.bytes();
    }
    case SoundKind::Punch: {
        Synth s(0.22);
        s.blast(0, 0.08, 0.8, 0.7, 0.2);
        s.tone(0, 0.2, 180 * up, 120, 0.4, 0);
        return s.bytes();
    }
    case SoundKind::Bounce: {
        Synth s(0.2);
        s.tone(0, 0.18, 250, 500, 0.6, 0);
        return s.bytes();
    }
    case SoundKind::Grab: {
        Synth s(0.2);
        s.tone(0, 0.08, 500, 800, 0.5, 2);
        s.tone(0.08, 0.1, 800, 600, 0.4, 2);
        return s.bytes();
    }
    case SoundKind::Explosion: {
        Synth s(1.1 + 0.1 * (v % 3));
        // Length, brightness and pan vary with the variant: variant 2 lasts 1.2 s in a 1.3 s
        // buffer, starts at brightness 0.6 and sits at pan 0.3.
        s.blast(0, 1.0 + 0.1 * (v % 3), 1.0, 0.5 + 0.05 * v, 0.02, (v % 3 - 1) * 0.3);
        s.tone(0, 0.5, 90 - v * 5, 35, 0.8, 0);
        return s.bytes();
    }
    case SoundKind::Death: {
        Synth s(0.7);
        s.tone(0, 0.65, 700, 120, 0.6, 1, 0, 0.03);
        return s.bytes();
    }
    case SoundKind::Voice: {
        Synth s(0.9);
        voice_line(s, v, 150 + (v % 7) * 18);
        return s.bytes();
    }
    case SoundKind::Boing: {
        Synth s(0.5);
        s.tone(0, 0.45, 180, 520, 0.7, 0, 0, 0.15);
        return s.bytes();
    }
    case SoundKind::Pickup: {
        Synth s(0.25);
        for (int k = 0; k < 3; ++k)
            s.tone(k * 0.06, 0.08, 700 * up * (1 + k * 0.25), 700 * up * (1 + k * 0.25), 0.4, 1);
        return s.bytes();
    }
    case SoundKind::AutoDrop: {
        Synth s(0.25);
        s.tone(0, 0.2, 200, 60, 0.7, 1);
        return s.bytes();
    }
    case SoundKind::FullLoad: {
        Synth s(0.7);
        voice_line(s, v + 3, 200);
        return s.bytes();
    }
    case SoundKind::Special: {
        Synth s(0.6);
        for (int k = 0; k < 5; ++k)
            s.tone(k * 0.09, 0.12, 523 * up * std::pow(1.26, k), 523 * up * std::pow(1.26, k), 0.4,
                   1);
        return s.bytes();
    }
    case SoundKind::Hurry: {
        Synth s(0.9);
        for (int k = 0; k < 4; ++k) s.tone(k * 0.2, 0.15, 880 * up, 880 * up, 0.5, 1);
        return s.bytes();
    }
    case SoundKind::Infect: {
        Synth s(0.7);
        s.tone(0, 0.6, 300 * up, 150, 0.5, 2, 0, 0.12);
        voice_line(s, v, 120);
        return s.bytes();
    }
    case SoundKind::Ring: {
        // Variant 0 is a single short tick; variant 1 climbs four notes by a factor of 1.26 from
        // 523 Hz, and variant 2 falls by a factor of 0.84 from 330 Hz.
        Synth s(v == 0 ? 0.05 : 0.8);
        if (v == 0)
            s.tone(0, 0.04, 1400, 1400, 0.5, 1);
        else
            for (int k = 0; k < 4; ++k)
                s.tone(k * 0.15, 0.2, (v == 1 ? 523 : 330) * std::pow(v == 1 ? 1.26 : 0.84, k),
                       (v == 1 ? 523 : 330) * std::pow(v == 1 ? 1.26 : 0.84, k), 0.4, 1);
        return s.bytes();
    }
    case SoundKind::Warp: {
        Synth s(0.6);
        s.tone(0, 0.55, 200, 1600, 0.5, 0, 0, 0.2);
        return s.bytes();
    }
    case SoundKind::Music: {
        Synth s(8.0);
        music(s, v);
        return s.bytes();
    }
    }
    // A kind not handled above yields an empty sample.
    return {};
}

}  // namespace zephon::tools
