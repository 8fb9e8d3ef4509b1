#pragma once
// Where a stage's artwork is: the stems of its field picture (".PCX" in "RES"),
// tile set and brick set (".ANI" in "ANI").
#include <string>

#include "data/texts/stage_catalogue.h"

namespace zephon::game {

struct StageStems {
    std::string field;
    std::string tiles;
    std::string bricks;
};

// The catalogue entry numbered `stage` supplies its stems; any other number
// gets "FIELD<n>", "TILES<n>" and "XBRICK<n>".
StageStems stage_stems(const StageCatalogue& stages, int stage);

}  // namespace zephon::game
