#pragma once
// The artwork of the generated installation: every animation file and every picture,
// drawn at a given scale (1 classic, 2 high definition) so that a file and its HD twin
// come from the same drawing and always have the same frames.
#include <functional>
#include <string>
#include <vector>

#include "tools/makedata/ani_writer.h"
#include "tools/makedata/canvas.h"

namespace zephon::tools {

// Sequence-name words: facings in the order up, down, left, right; directions in the
// order up, right, down, left.
extern const char* const kFacingWords[4];
extern const char* const kDirectionWords[4];

struct AniRecipe {
    std::string stem;  // file name without ".ANI"
    std::function<AniArt(int scale)> draw;
};

struct PictureRecipe {
    std::string name;  // file name without ".PCX"
    std::function<Canvas(int scale)> draw;
};

// Everything, in a fixed order.
std::vector<AniRecipe> animation_recipes();
std::vector<PictureRecipe> picture_recipes();

// The pieces, one per source file.
std::vector<AniRecipe> stage_animation_recipes();     // TILES0-10, XBRICK0-10, EDIT
std::vector<PictureRecipe> stage_picture_recipes();   // FIELD0-10
std::vector<AniRecipe> item_animation_recipes();      // bombs, flames, power-ups, board extras...
std::vector<PictureRecipe> icon_picture_recipes();    // the thirteen power-up icons
std::vector<AniRecipe> player_animation_recipes();    // poses, cornered, deaths
std::vector<PictureRecipe> screen_picture_recipes();  // title, menus, results, pages

// The window icon images (16 and 32 pixels).
Canvas draw_window_icon(int size);

// Shared drawing of a power-up's symbol into a 40 x 36 area at (x, y): used by the board
// sprites, the icons and the prize ring.
void draw_powerup_symbol(Canvas& c, int kind, double x, double y, double glint);
// A bomb centred at (cx, cy) with radius r; `spark` 0..3 animates the fuse.
void draw_bomb(Canvas& c, double cx, double cy, double r, int spark, bool lit);

}  // namespace zephon::tools
