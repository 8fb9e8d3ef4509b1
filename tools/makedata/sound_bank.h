#pragma once
// The sound list and the samples behind it: every id the program plays, grouped the way
// the sound list expects (a group is the run of consecutive defined ids from its first id,
// so the id after each group's last member stays undefined), and one synthesized raw
// sample file per name: signed 16-bit stereo at 22,050 frames a second.
#include <cstdint>
#include <string>
#include <vector>

namespace zephon::tools {

enum class SoundKind {
    Click,
    Accept,
    Refuse,
    Place,
    Kick,
    Stop,
    Jelly,
    Wall,
    Punch,
    Bounce,
    Grab,
    Explosion,
    Death,
    Voice,
    Boing,
    Pickup,
    AutoDrop,
    FullLoad,
    Special,
    Hurry,
    Infect,
    Ring,
    Warp,
    Music
};

struct SoundEntry {
    int id;
    std::string name;  // upper case, at most eight characters: the sample is "<name>.RSS"
    SoundKind kind;
    int variant;  // varies pitch and timing between members of a group
};

const std::vector<SoundEntry>& sound_entries();
std::string sound_list_text();
std::vector<std::uint8_t> synthesize(const SoundEntry& entry);

}  // namespace zephon::tools
