#pragma once
// The one way a decoded picture becomes an SDL texture and is released again. Classic
// textures are remembered so that the smoothing setting can re-filter all of them at once;
// HD textures are always filtered linearly and never remembered.
#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>

#include "data/decoders/palette.h"
#include "data/decoders/rgba_image.h"

namespace zephon::game {

// The live classic textures: every texture make_texture created with hd false and that has
// not been passed to destroy_texture yet.
using TextureRegistry = std::unordered_set<SDL_Texture*>;
const TextureRegistry& texture_registry();

// Changes the copy's pixels (four bytes each, as in `source`) before they are snapped.
using PixelRecolour = std::function<void(std::uint8_t* rgba, const RgbaImage& source)>;

// Builds a texture from a copy of `image`: recoloured when `recolour` is given, snapped to
// `snap` when it is given and valid, colour bled into fully transparent pixels, uploaded in
// the pixel format SDL would pick for ABGR8888 pixels. Linear filtering for HD textures and
// while the smoothing setting is 1, nearest otherwise. Null when SDL fails (nothing is
// logged). Release the result with destroy_texture.
SDL_Texture* make_texture(SDL_Renderer* renderer, const RgbaImage& image, bool hd,
                          const ClassicPalette* snap, const PixelRecolour& recolour = {});

// Removes the texture from the registry and destroys it; null is ignored.
void destroy_texture(SDL_Texture* texture);

// Stores the smoothing setting and re-filters every live classic texture: linear when the
// low byte of `mode` is 1, nearest otherwise.
void set_texture_smoothing(int mode);
int texture_smoothing();
// The filter of classic textures under the current smoothing setting.
SDL_ScaleMode classic_scale_mode();

// A source rectangle given in nominal (classic) pixels, converted into the texture's own
// pixels, so that a piece cut from an HD texture matches the classic one. Unchanged for a
// null texture, a nominal size of 0 or a texture of exactly the nominal size.
SDL_FRect scale_source_rect(SDL_Texture* texture, int nominal_width, int nominal_height,
                            const SDL_FRect& source);

// Ownership of one texture made by make_texture.
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { destroy_texture(texture); }
};
using OwnedTexture = std::unique_ptr<SDL_Texture, TextureDeleter>;

}  // namespace zephon::game
