#pragma once
// The eleven stages (board themes) of the game: built in, nothing of it is read from the
// installation. The stage pick chooses among them and the stage loader finds a stage's
// artwork through the stems.
#include <cstdint>
#include <string>
#include <vector>

namespace zephon::game {

struct StageInfo {
    std::int32_t number = 0;  // equal to the entry's position in the catalogue
    std::string name;         // display name, upper case
    std::string field_stem;   // "FIELD<n>": the field picture (".PCX" in "RES")
    std::string tiles_stem;   // "TILES<n>": the tile set (".ANI" in "ANI")
    std::string bricks_stem;  // "XBRICK<n>": the burning-brick set (".ANI" in "ANI")
    bool enabled = true;      // may be picked when the rules have no enable flag for it

    bool operator==(const StageInfo&) const = default;
};

using StageCatalogue = std::vector<StageInfo>;

StageCatalogue make_stage_catalogue();

}  // namespace zephon::game
