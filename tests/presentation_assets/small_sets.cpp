/*
 * Builds animation sets in memory for tests. small_set makes each named sequence a one-step
 * sequence over its own 2x2 frame, whose 16 bytes of 255 give four opaque white pixels. Each
 * frame's hotspot_x is its index, which keeps the frames apart. same_frames compares two frame
 * lists field by field and matches textures by pointer.
 */
#include "tests/presentation_assets/small_sets.h"

namespace zephon::test {

game::AnimationSet small_set(SDL_Renderer* renderer, const std::vector<std::string>& sequences) {
    game::AniFile file;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        game::AnimFrame frame;
        frame.name = sequences[i];
        frame.hotspot_x = static_cast<std::int32_t>(i);
        frame.image.width = 2;
        frame.image.height = 2;
        frame.image.rgba.assign(16, 255);
        file.frames.push_back(std::move(frame));
        file.sequences.push_back({sequences[i], {{static_cast<std::int32_t>(i), 1, 2, 0}}});
    }
    game::AnimationSet set;
    // The file is handed over by move, and the set uploads its frames with the renderer.
    set.load_from(renderer, std::move(file), nullptr);
    return set;
}

bool same_frames(const game::FrameList& a, const game::FrameList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const game::SpriteFrame& x = a[i];
        const game::SpriteFrame& y = b[i];
        // Textures are compared by pointer, so two separate uploads of equal pixels count as
        // different frames.
        if (x.texture != y.texture || x.hd_texture != y.hd_texture || x.width != y.width ||
            x.height != y.height || x.hotspot_x != y.hotspot_x || x.hotspot_y != y.hotspot_y ||
            x.dx != y.dx || x.dy != y.dy) {
            return false;
        }
    }
    return true;
}

}  // namespace zephon::test
