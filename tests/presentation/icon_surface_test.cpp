// The window icon surface.
#include "presentation/icon_surface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/decoders/icon_file.h"
#include "tests/presentation/installation_copy.h"

namespace zephon::game {
namespace {

// load_icon_surface must yield an ABGR8888 surface whose rows equal the decoder's RGBA rows. A
// truncated or missing file yields null.
TEST(IconSurface, HoldsTheDecodersImageOrNothing) {
    test::InstallationCopy install({"QF95.ICO"});
    const std::filesystem::path path = install.root() / "QF95.ICO";
    const std::optional<RgbaImage> image = read_icon_image(path);
    ASSERT_TRUE(image.has_value());

    SDL_Surface* surface = load_icon_surface(path);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->format, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_EQ(surface->w, image->width);
    ASSERT_EQ(surface->h, image->height);
    for (int y = 0; y < surface->h; ++y) {
        // Surface rows are stepped by pitch, which may exceed width times 4. The decoded image
        // rows are packed at exactly width times 4.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        EXPECT_EQ(std::memcmp(row, image->rgba.data() + y * image->width * 4, image->width * 4), 0)
            << "row " << y;
    }
    // The caller owns the returned surface and must destroy it.
    SDL_DestroySurface(surface);

    // truncate keeps the first half of the copied file, enough to make decoding fail.
    install.truncate("QF95.ICO");
    EXPECT_EQ(load_icon_surface(path), nullptr);
    EXPECT_EQ(load_icon_surface(install.root() / "MISSING.ICO"), nullptr);
}

}  // namespace
}  // namespace zephon::game
