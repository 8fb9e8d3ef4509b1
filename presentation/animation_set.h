#pragma once
// One ANI file of the game held in memory with the textures of its frames: a classic texture
// per frame, optionally an HD texture per frame, and the HD images kept until the player
// colour copies have been made from them. The rest of the presentation draws sprites only
// through the frame lists that the sequence lookups return.
#include <SDL3/SDL.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "data/decoders/ani_file.h"
#include "data/decoders/palette.h"
#include "data/decoders/rgba_image.h"
#include "presentation/image_recolour.h"
#include "presentation/sprite_frame.h"
#include "presentation/texture.h"

namespace zephon::game {

class AnimationSet {
public:
    AnimationSet() = default;
    // A moved-from set is left empty and owns nothing.
    AnimationSet(AnimationSet&& other) noexcept;
    AnimationSet& operator=(AnimationSet&& other) noexcept;
    AnimationSet(const AnimationSet&) = delete;
    AnimationSet& operator=(const AnimationSet&) = delete;
    ~AnimationSet() = default;

    // Replaces the content with the ANI file at `path` and makes a classic texture for every
    // frame with pixels. Read errors pass to the caller and leave the set empty.
    void load(SDL_Renderer* renderer, const std::filesystem::path& path,
              const ClassicPalette* snap);
    // The same from a file already in memory.
    void load_from(SDL_Renderer* renderer, AniFile file, const ClassicPalette* snap);

    // Replaces the HD textures and images with those of the HD file at `path`. They are kept
    // only when its frame count equals this set's; otherwise the set ends without HD, and no
    // message is given. Only the HD images are used: names, hotspots and sequences of the HD
    // file are ignored. Read errors pass to the caller.
    void load_hd(SDL_Renderer* renderer, const std::filesystem::path& path);
    void load_hd_from(SDL_Renderer* renderer, AniFile hd_file);

    // The frames of the first sequence named exactly `name`, with the steps' offsets; empty
    // when no sequence has that name.
    FrameList sequence(const std::string& name) const;
    // Appends the frame list (without offsets) of every sequence whose name begins "die",
    // in file order, skipping lists that come out empty.
    void die_sequences(std::vector<FrameList>& out) const;
    // The steps of `seq` that name a frame, as drawable frames.
    FrameList frames_of(const AnimSequence& seq, bool with_offsets) const;

    // Destroys every texture and empties the set.
    void clear();
    // Drops the decoded pixels of every frame; sizes, hotspots and sequences stay. A set
    // whose pixels are released can no longer be the source of a colour copy.
    void release_pixels();
    // Drops the kept HD images; the HD textures stay.
    void release_hd_images();

    // Player-colour copies of a set that still has its frame pixels. Classic frames are
    // remapped (or tinted); HD textures, made only when `with_hd`, are always tinted: with
    // the remap's tint bytes or the given tints. The copy keeps no pixels.
    AnimationSet recoloured_by_remap(SDL_Renderer* renderer, const ColourRemap& remap,
                                     const ClassicPalette* snap, bool with_hd) const;
    AnimationSet recoloured_by_tint(SDL_Renderer* renderer, const TintPercentages& tints,
                                    const ClassicPalette* snap, bool with_hd) const;
    // Rebuilds this set's HD textures by tinting the HD images of `source` (the set this one
    // was copied from), for when HD artwork is switched on after the copies were made.
    void retint_hd_from(SDL_Renderer* renderer, const AnimationSet& source,
                        const TintPercentages& tints);

    const AniFile& file() const { return file_; }
    std::size_t frame_count() const { return file_.frames.size(); }
    bool empty() const { return file_.frames.empty(); }
    // Index-aligned with the frames; null where a frame has no pixels or its texture
    // could not be made.
    std::size_t texture_count() const { return textures_.size(); }
    SDL_Texture* texture(std::size_t frame) const;
    // Empty, or one per frame.
    std::size_t hd_texture_count() const { return hd_textures_.size(); }
    SDL_Texture* hd_texture(std::size_t frame) const;
    const std::vector<RgbaImage>& hd_images() const { return hd_images_; }

private:
    AnimationSet recoloured(SDL_Renderer* renderer, const ColourRemap* remap,
                            const TintPercentages& tints, const ClassicPalette* snap,
                            bool with_hd) const;
    void make_hd_textures(SDL_Renderer* renderer, const std::vector<RgbaImage>& images,
                          const TintPercentages* tints);
    void drop_hd();

    AniFile file_;
    std::vector<OwnedTexture> textures_;
    std::vector<OwnedTexture> hd_textures_;
    std::vector<RgbaImage> hd_images_;
};

// How one player colour recolours a set: through its remap file when it has one, else with
// the fallback tints.
struct ColourRecipe {
    const ColourRemap* remap = nullptr;  // null: the colour has no remap file
    TintPercentages fallback_tints{};
};

// The per-colour copy the asset store makes of each player-coloured set; the result
// replaces the content of `output` (its old textures are destroyed).
void make_colour_copy(SDL_Renderer* renderer, const AnimationSet& source,
                      const ColourRecipe& recipe, const ClassicPalette* snap, bool with_hd,
                      AnimationSet& output);

}  // namespace zephon::game
