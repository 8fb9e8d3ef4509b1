// The current stage's artwork for a match, and the small helpers of the bulk
// load that work on single sets: optional files, the colour sources and the
// fallback tints.
#include <exception>
#include <string>

#include "data/decoders/pcx.h"
#include "data/platform/log.h"
#include "presentation/asset_store.h"
#include "presentation/assets/asset_load_context.h"
#include "presentation/assets/stage_files.h"
#include "presentation/file_probe.h"
#include "presentation/texture.h"
#include "presentation/texture_pixels.h"

namespace zephon::game {

namespace fs = std::filesystem;

// The catalogue is searched from the front, and the first entry whose number matches supplies the
// stems. Stage 7 with no entry, for example, gets FIELD7, TILES7 and XBRICK7.
StageStems stage_stems(const StageCatalogue& stages, int stage) {
    for (const StageInfo& info : stages) {
        if (info.number == stage) return {info.field_stem, info.tiles_stem, info.bricks_stem};
    }
    const std::string n = std::to_string(stage);
    return {"FIELD" + n, "TILES" + n, "XBRICK" + n};
}

bool AssetStore::load_stage(int stage) {
    // Everything is loaded into temporaries and moved into the store only when
    // all of it succeeded: the sprite bank's stage slots point into the current
    // sets, and a caller whose load failed does not bind again, so the previous
    // stage must stay whole.
    try {
        const StageStems stems = stage_stems(stages, stage);
        const fs::path data = game_dir / "DATA";

        // A missing field picture or tile file throws and reaches the catch below. Nothing has
        // been moved into the store yet at that point.
        RgbaImage field_image = read_pcx(data / "RES" / (stems.field + ".PCX"));
        quantise_to_palette(palette, field_image);
        OwnedTexture field(make_texture(renderer, field_image, false, nullptr));
        if (!field) {
            log_warn("stage %d load failed: %s", stage, SDL_GetError());
            return false;
        }
        // A picture with no transparent pixel is drawn without blending.
        if (fully_opaque(field_image)) SDL_SetTextureBlendMode(field.get(), SDL_BLENDMODE_NONE);

        OwnedTexture field_hd;
        const fs::path hd_field_path = game_dir / "DATA_HD" / "RES" / (stems.field + ".PCX");
        // The HD field is optional, so a read failure only logs and leaves `field_hd` empty. The
        // stage then uses the classic field.
        if (probe_hd(hd_field_path)) {
            try {
                const RgbaImage hd_image = read_pcx(hd_field_path);
                field_hd.reset(make_texture(renderer, hd_image, true, nullptr));
                if (field_hd && fully_opaque(hd_image)) {
                    SDL_SetTextureBlendMode(field_hd.get(), SDL_BLENDMODE_NONE);
                }
            } catch (const std::exception& e) {
                log_warn("HD field '%s' load failed: %s", stems.field.c_str(), e.what());
            }
        }

        AnimationSet tiles;
        tiles.load(renderer, data / "ANI" / (stems.tiles + ".ANI"), &palette);
        AnimationSet bricks;
        bricks.load(renderer, data / "ANI" / (stems.bricks + ".ANI"), &palette);
        // load_hd_replacement also drops the pixels and HD images of these temporaries before they
        // are moved in.
        load_hd_replacement(tiles, stems.tiles);
        load_hd_replacement(bricks, stems.bricks);

        // These four moves happen only after every throwing step above has passed, so the stage is
        // swapped in all at once.
        field_texture = std::move(field);
        field_texture_hd = std::move(field_hd);
        stage_tiles = std::move(tiles);
        stage_bricks = std::move(bricks);
    } catch (const std::exception& e) {
        log_warn("stage %d load failed: %s", stage, e.what());
        return false;
    }
    return field_texture != nullptr;
}

// The step runs whether the file is loaded, absent or broken, which keeps the progress count
// fixed.
void AssetStore::load_optional_set(AssetLoadContext& context, AnimationSet& set,
                                   const std::string& file, bool snap) {
    try {
        const fs::path path = context.ani_dir / file;
        // With `snap` false the set is loaded without the palette, so its colours are not snapped.
        if (probe_exists(path)) set.load(renderer, path, snap ? context.snap_palette : nullptr);
    } catch (const std::exception& e) {
        log_warn("%s load failed: %s", file.c_str(), e.what());
    }
    context.step();
}

// The order is the seven fixed sets, then corner, bwalk, punbomb and pup, with the XPLODE sets
// last. The pointers point into `xplode` itself, so they are only good until that vector changes.
std::vector<AnimationSet*> AssetStore::colour_source_sets() {
    std::vector<AnimationSet*> sets = {&walk, &stand, &kick, &bombs, &duds, &mflame, &triganim};
    for (AnimationSet& set : corner) sets.push_back(&set);
    for (AnimationSet& set : bwalk) sets.push_back(&set);
    for (AnimationSet& set : punbomb) sets.push_back(&set);
    for (AnimationSet& set : pup) sets.push_back(&set);
    for (AnimationSet& set : xplode) sets.push_back(&set);
    return sets;
}

void AssetStore::set_fallback_tints(std::span<const TintPercentages> table) {
    // Only as many colours as both the table and kPlayerColours cover are set. A four-entry table,
    // for example, leaves colours 4 to 9 unchanged.
    const std::size_t count = std::min<std::size_t>(table.size(), kPlayerColours);
    for (std::size_t c = 0; c < count; ++c) {
        // Colours with a remap file keep the tints that were read from that file.
        if (has_remap[c]) continue;
        for (std::size_t k = 0; k < 3; ++k) tints[c][k] = static_cast<std::uint8_t>(table[c][k]);
    }
}

}  // namespace zephon::game
