/*
 * Owns a surface and a software renderer that draws into it, cleared to opaque black on creation,
 * and reads single pixels back through the renderer.
 */
#include "tests/presentation_support/software_target.h"

namespace zephon::test {

SoftwareTarget::SoftwareTarget(int width, int height) {
    surface_ = SDL_CreateSurface(width, height, SDL_PIXELFORMAT_ABGR8888);
    if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // If either creation fails, the test is marked failed, renderer_ stays null and the target is
    // not cleared.
    if (renderer_ == nullptr) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "software renderer: " << SDL_GetError();
        return;
    }
    clear();
}

SoftwareTarget::~SoftwareTarget() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_DestroySurface(surface_);
}

void SoftwareTarget::clear(Uint8 r, Uint8 g, Uint8 b) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
}

Uint32 SoftwareTarget::pixel(int x, int y) const {
    const SDL_Rect one{x, y, 1, 1};
    SDL_Surface* read = SDL_RenderReadPixels(renderer_, &one);
    // A failed read gives 0, which no opaque pixel equals.
    if (read == nullptr) return 0;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_ReadSurfacePixel(read, 0, 0, &r, &g, &b, &a);
    SDL_DestroySurface(read);
    return (Uint32{r} << 24) | (Uint32{g} << 16) | (Uint32{b} << 8) | a;
}

}  // namespace zephon::test
