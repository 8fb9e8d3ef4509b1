// The level select's small picture of a stage: its solid and brick tiles over the part of
// its field picture the level select shows. Built once per stage and kept, failures
// included, so a broken stage is read and logged only once. Previews never use HD artwork.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>

#include "data/decoders/pcx.h"
#include "data/platform/log.h"
#include "presentation/asset_store.h"
#include "presentation/assets/stage_files.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

// The part `area` of `image`, cut to the image; an empty image when they do not meet.
RgbaImage cut_image(const RgbaImage& image, SDL_Rect& area) {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.x + area.w, image.width);
    const int bottom = std::min(area.y + area.h, image.height);
    RgbaImage part;
    if (right <= left || bottom <= top) {
        area = {};
        return part;
    }
    area = {left, top, right - left, bottom - top};
    part.width = area.w;
    part.height = area.h;
    part.rgba.reserve(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4);
    for (int y = top; y < bottom; ++y) {
        const auto row =
            image.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + left) * 4;
        part.rgba.insert(part.rgba.end(), row, row + static_cast<std::ptrdiff_t>(area.w) * 4);
    }
    return part;
}

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

const StagePreview* AssetStore::stage_preview(int stage, const SDL_Rect& field_area) {
    auto [entry, fresh] = previews.try_emplace(stage);
    StagePreview& preview = entry->second;
    if (!fresh && same_rect(preview.field_request, field_area)) return &preview;

    const StageStems stems = stage_stems(stages, stage);
    const std::filesystem::path data = game_dir / "DATA";
    if (fresh) {
        const std::string n = std::to_string(stage);
        try {
            AnimationSet tiles;
            tiles.load(renderer, data / "ANI" / (stems.tiles + ".ANI"), &palette);
            tiles.release_pixels();
            // The lists point into the kept set, so they are taken from the one in the
            // map.
            const AnimationSet& kept =
                preview_sets.try_emplace(stage, std::move(tiles)).first->second;
            preview.solid = kept.sequence("tile " + n + " solid");
            preview.brick = kept.sequence("tile " + n + " brick");
        } catch (const std::exception& e) {
            log_warn("stage %d preview tiles load failed: %s", stage, e.what());
        }
    }

    preview.field_request = field_area;
    preview.field_area = {};
    preview.field = nullptr;
    preview_fields.erase(stage);
    try {
        SDL_Rect area = field_area;
        const RgbaImage part = cut_image(read_pcx(data / "RES" / (stems.field + ".PCX")), area);
        OwnedTexture field(make_texture(renderer, part, false, &palette));
        if (field) {
            preview.field = preview_fields.try_emplace(stage, std::move(field)).first->second.get();
            preview.field_area = area;
        }
    } catch (const std::exception& e) {
        log_warn("stage %d preview field load failed: %s", stage, e.what());
    }
    return &preview;
}

}  // namespace zephon::game
