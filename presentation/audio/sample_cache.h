#pragma once
// Loaded samples by sound name. A failed load is remembered as an empty sample, so a missing
// file is tried once per generation of the cache; the cache is emptied whole once it passes
// 128 entries, which bounds it without any bookkeeping per entry. No SDL here.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zephon::game {

class SampleCache {
public:
    static constexpr std::size_t kMaxEntries = 128;

    void set_folder(const std::filesystem::path& folder) { folder_ = folder; }
    const std::filesystem::path& folder() const { return folder_; }

    // The samples of the name as the sound list writes it, read from "<NAME>.RSS" (upper
    // case) in the sound folder on first use; empty when the file could not be read.
    const std::vector<std::int16_t>& get(const std::string& name);

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::map<std::string, std::vector<std::int16_t>> entries_;
    std::filesystem::path folder_;
};

// The file of a sound name in a sound folder: the name upper-cased with ".RSS" appended.
std::filesystem::path sample_path(const std::filesystem::path& folder, const std::string& name);

}  // namespace zephon::game
