/*
 * Looks up a message text, using the caller's fallback when the text is absent, and a colour's
 * death animations, using the uncoloured list as the fallback.
 */
#include "presentation/asset_store.h"

namespace zephon::game {

AssetStore::AssetStore() : stages(make_stage_catalogue()) {}

std::string AssetStore::text(int id, const std::string& fallback) const {
    const auto it = messages.entries.find(id);
    return it != messages.entries.end() ? it->second : fallback;
}

const std::vector<FrameList>& AssetStore::death_animations(int colour) const {
    // Converting to unsigned turns a negative colour into a very large value, so the one
    // comparison rejects both negatives and colours of 10 or more.
    const unsigned c = static_cast<unsigned>(colour);
    if (c >= static_cast<unsigned>(kPlayerColours) || colour_deaths[c].empty()) return deaths;
    return colour_deaths[c];
}

}  // namespace zephon::game
