#pragma once
// The catalogue of the game's sounds by numeric id: the name of each id, how often each was
// played (so that the variants of a group rotate) and when each throttled group last
// started. It also owns the generator behind every audio random draw. No SDL here.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zephon::game {

// A family of variants that is cut down at load to a few members picked at random, so that
// each run of the program uses its own small selection.
struct ThinningRule {
    int first;
    int last;
    int kept;
};

class SoundList {
public:
    static constexpr std::uint32_t kInitialSeed = 0x1234ABCDu;
    static constexpr int kMaxId = 65535;

    // Replaces the whole content, then compacts and thins the variant families. Throws
    // std::out_of_range "SOUNDLST: sound id out of range: <id>" when the largest id is
    // above 65535 or negative.
    void load(const std::map<int, std::string>& names, std::uint32_t seed);

    // The name of a defined id; null for an id below 0, beyond the table or undefined.
    const std::string* name(int id) const;
    // One id of the group, chosen among its least played members; -1 when the group is empty.
    int pick(int group);
    // Like pick, but -1 without a draw when the group started within the last 3 ticks.
    int pick_throttled(int group, std::uint64_t tick);
    // Stores min(count, 2^31 - 1) as the id's play count; returns the id, or -1 when undefined.
    int set_count(int id, std::uint64_t count);
    // One step of the linear congruential generator; 0 .. 65535.
    std::uint32_t next_random();

    int play_count(int id) const;
    int size() const { return static_cast<int>(names_.size()); }

private:
    // The length of the run of defined ids from `first`, not counting past `last`.
    int run_length(int first, int last) const;
    void thin(const ThinningRule& rule);

    std::vector<std::string> names_;
    std::vector<std::int32_t> counts_;
    std::map<std::int32_t, std::uint64_t> last_start_;
    std::uint32_t generator_ = kInitialSeed;
};

}  // namespace zephon::game
