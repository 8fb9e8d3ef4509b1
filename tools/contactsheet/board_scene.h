#pragma once
// A match frame put together the way the board renderer places sprites: the stage's field
// picture, the tiles of the basic scheme, and a few of every kind of board sprite at
// their tile anchors. It shows at a glance whether hotspots and offsets line up.
#include <filesystem>
#include <string>

#include "data/decoders/rgba_image.h"

namespace zephon::tools {

// Throws the decoders' errors when a file the scene needs is missing or broken.
game::RgbaImage render_board_scene(const std::filesystem::path& install,
                                   const std::string& data_folder, int stage);

}  // namespace zephon::tools
