/*
 * Holds names_ and counts_ side by side, indexed by id: load fills them from the sound list, then
 * thins each listed family with draws from the one generator, which afterwards also serves pick
 * and the engine's chance and random. A group is the run of consecutive defined ids from its first
 * id, and pick favours the least played members of that run.
 */
#include "presentation/audio/sound_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zephon::game {
namespace {

constexpr std::uint64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kThrottleTicks = 3;
// After 200 draws without a least-played member, the last candidate is taken as it is.
constexpr int kMaxDraws = 200;

std::vector<ThinningRule> thinning_rules() {
    std::vector<ThinningRule> rules{{200, 299, 3},   {400, 499, 7},   {700, 999, 7},
                                    {1200, 1299, 2}, {1400, 1699, 7}, {2300, 2599, 8},
                                    {2700, 2799, 5}};
    // One family of sickness sounds per disease.
    for (int k = 0; k <= 8; ++k) rules.push_back({3000 + 50 * k, 3049 + 50 * k, 4});
    return rules;
}

}  // namespace

void SoundList::load(const std::map<int, std::string>& names, std::uint32_t seed) {
    // Seeding first makes the thinning draws the first of the sequence.
    generator_ = seed;
    last_start_.clear();
    names_.clear();
    counts_.clear();
    if (names.empty()) return;

    // The map is sorted, so its last key is the largest id; smaller negative keys are skipped
    // below.
    int largest = names.rbegin()->first;
    if (largest > kMaxId || largest < 0) {
        throw std::out_of_range("SOUNDLST: sound id out of range: " + std::to_string(largest));
    }
    names_.resize(static_cast<std::size_t>(largest) + 1);
    counts_.assign(names_.size(), 0);
    for (const auto& [id, text] : names) {
        if (id >= 0) names_[static_cast<std::size_t>(id)] = text;
    }
    for (const ThinningRule& rule : thinning_rules()) thin(rule);
}

int SoundList::run_length(int first, int last) const {
    int end = std::min(last, size() - 1);
    int n = 0;
    while (first + n <= end && !names_[static_cast<std::size_t>(first + n)].empty()) ++n;
    return n;
}

// The run is counted, and members moved, only up to the rule's last id: a wholly defined
// range must not pull the next family (say the title music after the late voices) into it.
void SoundList::thin(const ThinningRule& rule) {
    if (rule.first >= size()) return;
    int end = std::min(size() - 1, rule.last);

    auto begin = names_.begin() + rule.first;
    auto stop = names_.begin() + end + 1;
    auto defined_end =
        std::stable_partition(begin, stop, [](const std::string& s) { return !s.empty(); });
    std::fill(defined_end, stop, std::string());

    int m = run_length(rule.first, end);
    // Each pass removes one random member and closes the gap; rule 200-299 with 5 defined names
    // runs twice, leaving 3.
    while (m > rule.kept) {
        int victim = rule.first + static_cast<int>(next_random() % static_cast<std::uint32_t>(m));
        int last_of_run = rule.first + m - 1;
        for (int i = victim; i < last_of_run; ++i) {
            names_[static_cast<std::size_t>(i)] =
                std::move(names_[static_cast<std::size_t>(i + 1)]);
        }
        names_[static_cast<std::size_t>(last_of_run)].clear();
        m = run_length(rule.first, end);
    }
}

const std::string* SoundList::name(int id) const {
    if (id < 0 || id >= size() || names_[static_cast<std::size_t>(id)].empty()) return nullptr;
    return &names_[static_cast<std::size_t>(id)];
}

int SoundList::pick(int group) {
    if (group < 0 || group >= size()) return -1;
    // The run is bounded only by the table, not by a thinning rule's last id.
    int n = run_length(group, size() - 1);
    if (n == 0) return -1;

    auto counts = counts_.begin() + group;
    std::int32_t least = *std::min_element(counts, counts + n);
    int candidate = group;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        candidate = group + static_cast<int>(next_random() % static_cast<std::uint32_t>(n));
        if (counts_[static_cast<std::size_t>(candidate)] == least) break;
    }
    std::int32_t& count = counts_[static_cast<std::size_t>(candidate)];
    if (count < std::numeric_limits<std::int32_t>::max()) ++count;
    return candidate;
}

int SoundList::pick_throttled(int group, std::uint64_t tick) {
    auto it = last_start_.find(group);
    // A smaller tick than the recorded one means a new round restarted the count.
    if (it != last_start_.end() && tick >= it->second && tick < it->second + kThrottleTicks) {
        return -1;
    }
    int id = pick(group);
    if (id >= 0) last_start_[group] = tick;
    return id;
}

int SoundList::set_count(int id, std::uint64_t count) {
    if (name(id) == nullptr) return -1;
    counts_[static_cast<std::size_t>(id)] = static_cast<std::int32_t>(std::min(count, kMaxCount));
    return id;
}

std::uint32_t SoundList::next_random() {
    generator_ = generator_ * 1664525u + 1013904223u;
    // The top 16 bits are returned because the low bits of this generator repeat with short
    // periods.
    return generator_ >> 16;
}

int SoundList::play_count(int id) const {
    if (id < 0 || id >= size()) return 0;
    return counts_[static_cast<std::size_t>(id)];
}

}  // namespace zephon::game
