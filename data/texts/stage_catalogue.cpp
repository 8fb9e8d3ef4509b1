/*
 * Builds the built-in stage list from a fixed table of eleven display names. Every entry is
 * numbered by its position, enabled, and given artwork stems formed from that number.
 */
#include "data/texts/stage_catalogue.h"

#include <array>

namespace zephon::game {

StageCatalogue make_stage_catalogue() {
    static constexpr std::array<const char*, 11> kNames = {"NEW TRADITIONALIST",
                                                           "CLASSIC GREEN ACRES",
                                                           "HOCKEY RINK",
                                                           "ANCIENT EGYPT",
                                                           "COAL MINE",
                                                           "BEACH",
                                                           "ALIENS",
                                                           "HAUNTED HOUSE",
                                                           "UNDER THE OCEAN",
                                                           "DEEP FOREST GREEN",
                                                           "INNER CITY TRASH"};
    StageCatalogue stages;
    stages.reserve(kNames.size());
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string number = std::to_string(i);
        // The stems carry the plain decimal index without padding: entry 3 is "ANCIENT EGYPT" with
        // FIELD3, TILES3 and XBRICK3, and entry 10 gets FIELD10.
        stages.push_back({static_cast<std::int32_t>(i), kNames[i], "FIELD" + number,
                          "TILES" + number, "XBRICK" + number, true});
    }
    return stages;
}

}  // namespace zephon::game
