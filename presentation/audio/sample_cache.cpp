/*
 * Reads a sound's samples from its upper-cased RSS file on the first get for that name and keeps
 * them in a map by name; sample_path is shared with music loading.
 */
#include "presentation/audio/sample_cache.h"

#include <exception>

#include "data/platform/whole_file.h"
#include "data/texts/text_fields.h"

namespace zephon::game {

std::filesystem::path sample_path(const std::filesystem::path& folder, const std::string& name) {
    return folder / (upper_ascii(name) + ".RSS");
}

const std::vector<std::int16_t>& SampleCache::get(const std::string& name) {
    if (auto it = entries_.find(name); it != entries_.end()) return it->second;
    // Emptying invalidates every reference get returned before.
    if (entries_.size() > kMaxEntries) entries_.clear();

    std::vector<std::int16_t> samples;
    try {
        samples = read_rss(sample_path(folder_, name));
    } catch (const std::exception&) {
        samples.clear();  // remembered as empty: not read again until the cache is emptied
    }
    return entries_.emplace(name, std::move(samples)).first->second;
}

}  // namespace zephon::game
