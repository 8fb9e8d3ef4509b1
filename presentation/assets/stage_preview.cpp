// The level select's small picture of a stage: its solid and brick tiles over
// its field picture. Built once per stage and kept, failures included, so a
// broken stage is read and logged only once. Previews never use HD artwork.
#include <exception>
#include <string>

#include "data/decoders/pcx.h"
#include "data/platform/log.h"
#include "presentation/asset_store.h"
#include "presentation/assets/stage_files.h"
#include "presentation/texture.h"

namespace zephon::game {

const StagePreview* AssetStore::stage_preview(int stage) {
    if (auto found = previews.find(stage); found != previews.end()) return &found->second;

    const StageStems stems = stage_stems(stages, stage);
    const std::filesystem::path data = game_dir / "DATA";
    const std::string n = std::to_string(stage);
    StagePreview preview;

    try {
        AnimationSet tiles;
        tiles.load(renderer, data / "ANI" / (stems.tiles + ".ANI"), &palette);
        tiles.release_pixels();
        // The lists point into the kept set, so they are taken from the one in the
        // map.
        const AnimationSet& kept = preview_sets.try_emplace(stage, std::move(tiles)).first->second;
        preview.solid = kept.sequence("tile " + n + " solid");
        preview.brick = kept.sequence("tile " + n + " brick");
    } catch (const std::exception& e) {
        log_warn("stage %d preview tiles load failed: %s", stage, e.what());
    }

    try {
        const RgbaImage image = read_pcx(data / "RES" / (stems.field + ".PCX"));
        OwnedTexture field(make_texture(renderer, image, false, &palette));
        preview.field = preview_fields.try_emplace(stage, std::move(field)).first->second.get();
    } catch (const std::exception& e) {
        log_warn("stage %d preview field load failed: %s", stage, e.what());
    }

    return &previews.emplace(stage, std::move(preview)).first->second;
}

}  // namespace zephon::game
