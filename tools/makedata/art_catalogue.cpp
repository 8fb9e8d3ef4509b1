/*
 * Concatenates the per-set recipe lists into one animation list (items, players, stages) and one
 * picture list (icons, stages, screens), keeping each set's own order.
 */
#include "tools/makedata/art_sets.h"

namespace zephon::tools {

// Ordered as the player Facing values 0 to 3; the direction words follow direction_vector,
// clockwise from north.
const char* const kFacingWords[4] = {"north", "south", "west", "east"};
const char* const kDirectionWords[4] = {"north", "east", "south", "west"};

std::vector<AniRecipe> animation_recipes() {
    std::vector<AniRecipe> out = item_animation_recipes();
    for (auto& r : player_animation_recipes()) out.push_back(std::move(r));
    for (auto& r : stage_animation_recipes()) out.push_back(std::move(r));
    return out;
}

std::vector<PictureRecipe> picture_recipes() {
    std::vector<PictureRecipe> out = icon_picture_recipes();
    for (auto& r : stage_picture_recipes()) out.push_back(std::move(r));
    for (auto& r : screen_picture_recipes()) out.push_back(std::move(r));
    return out;
}

}  // namespace zephon::tools
