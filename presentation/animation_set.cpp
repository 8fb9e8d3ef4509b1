/*
 * Keeps one decoded ANI file together with an owned classic texture per frame. There is also an
 * optional HD texture per frame, matched by index, built from HD images kept separately. Sequence
 * lookups turn the file's steps into frame lists that pair each frame's size and hotspot with both
 * textures. Player-colour copies take the file's shape without pixels and build recoloured
 * textures from this set's frame pixels and kept HD images. The base file must therefore be loaded
 * before HD, since the frame counts are compared. Pixels and HD images must still be held when a
 * copy is made.
 */
#include "presentation/animation_set.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace zephon::game {
namespace {

// A frame of zero width or height gets no texture; its slot stays null.
bool has_pixels(const RgbaImage& image) { return image.width > 0 && image.height > 0; }

// Frames are addressed by the steps' i32 indices; anything outside the vector is no texture.
SDL_Texture* texture_at(const std::vector<OwnedTexture>& textures, std::int64_t index) {
    // Steps carry 32-bit indices; a negative index, or one at or past the end, gives null. An
    // empty HD vector therefore yields null for every frame.
    if (index < 0 || static_cast<std::uint64_t>(index) >= textures.size()) return nullptr;
    return textures[static_cast<std::size_t>(index)].get();
}

// Everything of a file but its pixels: names, sizes, hotspots and sequences.
AniFile shape_of(const AniFile& file) {
    // Sizes are kept so that the frame lists of a copy still report width and height.
    AniFile shape;
    shape.cbox = file.cbox;
    shape.sequences = file.sequences;
    shape.warnings = file.warnings;
    shape.frames.reserve(file.frames.size());
    for (const AnimFrame& frame : file.frames) {
        AnimFrame& f = shape.frames.emplace_back();
        f.name = frame.name;
        f.hotspot_x = frame.hotspot_x;
        f.hotspot_y = frame.hotspot_y;
        f.colour_key = frame.colour_key;
        f.image_type = frame.image_type;
        f.image.width = frame.image.width;
        f.image.height = frame.image.height;
    }
    return shape;
}

}  // namespace

// std::exchange leaves the source holding empty members, so it owns no textures afterwards.
AnimationSet::AnimationSet(AnimationSet&& other) noexcept
    : file_(std::exchange(other.file_, AniFile{})),
      textures_(std::exchange(other.textures_, {})),
      hd_textures_(std::exchange(other.hd_textures_, {})),
      hd_images_(std::exchange(other.hd_images_, {})) {}

AnimationSet& AnimationSet::operator=(AnimationSet&& other) noexcept {
    if (this != &other) {
        // This set's own textures are destroyed before the other set's are taken over.
        clear();
        file_ = std::exchange(other.file_, AniFile{});
        textures_ = std::exchange(other.textures_, {});
        hd_textures_ = std::exchange(other.hd_textures_, {});
        hd_images_ = std::exchange(other.hd_images_, {});
    }
    return *this;
}

void AnimationSet::load(SDL_Renderer* renderer, const std::filesystem::path& path,
                        const ClassicPalette* snap) {
    clear();
    load_from(renderer, read_ani(path), snap);
}

void AnimationSet::load_from(SDL_Renderer* renderer, AniFile file, const ClassicPalette* snap) {
    clear();
    file_ = std::move(file);
    // Sized to the frame count so that texture indices match frame indices.
    textures_.resize(file_.frames.size());
    for (std::size_t i = 0; i < file_.frames.size(); ++i) {
        const RgbaImage& image = file_.frames[i].image;
        if (has_pixels(image)) textures_[i].reset(make_texture(renderer, image, false, snap));
    }
}

void AnimationSet::load_hd(SDL_Renderer* renderer, const std::filesystem::path& path) {
    drop_hd();
    load_hd_from(renderer, read_ani(path));
}

void AnimationSet::load_hd_from(SDL_Renderer* renderer, AniFile hd_file) {
    drop_hd();
    if (hd_file.frames.size() != file_.frames.size()) return;
    hd_images_.reserve(hd_file.frames.size());
    // The images are moved out of the by-value file, so no pixel data is copied.
    for (AnimFrame& frame : hd_file.frames) hd_images_.push_back(std::move(frame.image));
    // No tint pointer, so the loaded HD textures show the artwork's own colours.
    make_hd_textures(renderer, hd_images_, nullptr);
}

void AnimationSet::make_hd_textures(SDL_Renderer* renderer, const std::vector<RgbaImage>& images,
                                    const TintPercentages* tints) {
    // Cleared first so that no texture from an earlier build survives in a reused slot.
    hd_textures_.clear();
    hd_textures_.resize(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!has_pixels(images[i])) continue;
        PixelRecolour tint;
        if (tints != nullptr) {
            tint = [tints](std::uint8_t* rgba, const RgbaImage& source) {
                tint_pixels(rgba, static_cast<std::size_t>(source.width) * source.height, *tints);
            };
        }
        hd_textures_[i].reset(make_texture(renderer, images[i], true, nullptr, tint));
    }
}

void AnimationSet::drop_hd() {
    hd_textures_.clear();
    hd_images_.clear();
}

FrameList AnimationSet::frames_of(const AnimSequence& seq, bool with_offsets) const {
    FrameList out;
    out.reserve(seq.steps.size());
    for (const AnimStep& step : seq.steps) {
        // Steps with a negative frame are dropped rather than given a null entry, so the list can
        // be shorter than the sequence.
        if (step.frame < 0) continue;
        SpriteFrame f;
        f.texture = texture_at(textures_, step.frame);
        // A step past the file's frames still yields an entry, with a null texture and default
        // size and hotspot.
        if (static_cast<std::size_t>(step.frame) < file_.frames.size()) {
            const AnimFrame& frame = file_.frames[static_cast<std::size_t>(step.frame)];
            f.width = frame.image.width;
            f.height = frame.image.height;
            f.hotspot_x = frame.hotspot_x;
            f.hotspot_y = frame.hotspot_y;
        }
        // Step offsets are copied only when asked for; die_sequences asks without them.
        if (with_offsets) {
            f.dx = step.dx;
            f.dy = step.dy;
        }
        f.hd_texture = texture_at(hd_textures_, step.frame);
        out.push_back(f);
    }
    return out;
}

FrameList AnimationSet::sequence(const std::string& name) const {
    for (const AnimSequence& seq : file_.sequences) {
        if (seq.name == name) return frames_of(seq, true);
    }
    return {};
}

void AnimationSet::die_sequences(std::vector<FrameList>& out) const {
    for (const AnimSequence& seq : file_.sequences) {
        // The match is case-sensitive: "dieA" counts, "Die" does not.
        if (!seq.name.starts_with("die")) continue;
        FrameList frames = frames_of(seq, false);
        if (!frames.empty()) out.push_back(std::move(frames));
    }
}

void AnimationSet::clear() {
    textures_.clear();
    drop_hd();
    file_ = AniFile{};
}

void AnimationSet::release_pixels() {
    for (AnimFrame& frame : file_.frames) {
        frame.image.rgba = {};
        frame.image.indices = {};
        frame.image.palette = {};
    }
}

void AnimationSet::release_hd_images() { hd_images_ = {}; }

AnimationSet AnimationSet::recoloured(SDL_Renderer* renderer, const ColourRemap* remap,
                                      const TintPercentages& tints, const ClassicPalette* snap,
                                      bool with_hd) const {
    AnimationSet copy;
    copy.file_ = shape_of(file_);
    copy.textures_.resize(file_.frames.size());
    // Each frame is recoloured on its way into the texture: the copy never holds pixels.
    PixelRecolour recolour;
    if (remap != nullptr) {
        // With a remap, the map, tints and classic palette all go to remap_pixels. Without one,
        // tint_pixels covers width × height pixels.
        recolour = [remap, &tints, snap](std::uint8_t* rgba, const RgbaImage& source) {
            remap_pixels(rgba, source, remap->map, tints, snap);
        };
    } else {
        recolour = [&tints](std::uint8_t* rgba, const RgbaImage& source) {
            tint_pixels(rgba, static_cast<std::size_t>(source.width) * source.height, tints);
        };
    }
    for (std::size_t i = 0; i < file_.frames.size(); ++i) {
        const RgbaImage& image = file_.frames[i].image;
        if (!has_pixels(image)) continue;
        copy.textures_[i].reset(make_texture(renderer, image, false, snap, recolour));
    }
    // HD copies are tinted from this set's kept HD images. Once these are released, the copy gets
    // no HD textures.
    if (with_hd) copy.make_hd_textures(renderer, hd_images_, &tints);
    return copy;
}

AnimationSet AnimationSet::recoloured_by_remap(SDL_Renderer* renderer, const ColourRemap& remap,
                                               const ClassicPalette* snap, bool with_hd) const {
    // The remap file's three tint values also tint the HD textures of a remapped copy.
    const TintPercentages tints{remap.tint[0], remap.tint[1], remap.tint[2]};
    return recoloured(renderer, &remap, tints, snap, with_hd);
}

AnimationSet AnimationSet::recoloured_by_tint(SDL_Renderer* renderer, const TintPercentages& tints,
                                              const ClassicPalette* snap, bool with_hd) const {
    return recoloured(renderer, nullptr, tints, snap, with_hd);
}

void AnimationSet::retint_hd_from(SDL_Renderer* renderer, const AnimationSet& source,
                                  const TintPercentages& tints) {
    // The source's HD images are used, because this set, being a copy, holds none of its own.
    drop_hd();
    make_hd_textures(renderer, source.hd_images_, &tints);
}

SDL_Texture* AnimationSet::texture(std::size_t frame) const {
    return frame < textures_.size() ? textures_[frame].get() : nullptr;
}

SDL_Texture* AnimationSet::hd_texture(std::size_t frame) const {
    return frame < hd_textures_.size() ? hd_textures_[frame].get() : nullptr;
}

void make_colour_copy(SDL_Renderer* renderer, const AnimationSet& source,
                      const ColourRecipe& recipe, const ClassicPalette* snap, bool with_hd,
                      AnimationSet& output) {
    // The move assignment clears output first, destroying its earlier textures.
    if (recipe.remap != nullptr) {
        output = source.recoloured_by_remap(renderer, *recipe.remap, snap, with_hd);
    } else {
        output = source.recoloured_by_tint(renderer, recipe.fallback_tints, snap, with_hd);
    }
}

}  // namespace zephon::game
