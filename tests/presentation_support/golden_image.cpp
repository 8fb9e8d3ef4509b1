/*
 * Reads the software target back as RGBA, then either writes it over the golden PNG or compares it
 * with that PNG channel by channel. regenerating() chooses between the two from the environment,
 * and read_target() does the read-back. On a mismatch, failure_folder() names where the actual
 * image and a difference image go, so a failing test leaves both behind for inspection.
 */
#include "tests/presentation_support/golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tools/png/png_file.h"

namespace zephon::test {
namespace {

bool regenerating() {
    const char* v = std::getenv("ZEPHON_REGEN_GOLDEN");
    // Only exactly "1" regenerates; values such as "true" or "0" compare as usual.
    return v != nullptr && std::string(v) == "1";
}

// Where failed comparisons leave their images: the build folder CTest names, else the
// working folder.
std::filesystem::path failure_folder() {
    const char* build = std::getenv("ZEPHON_BUILD_DIR");
    std::filesystem::path dir = build != nullptr ? build : ".";
    return dir / "golden-failures";
}

std::optional<tools::PngImage> read_target(SDL_Renderer* renderer) {
    // A null rectangle reads the whole target, in the renderer's own pixel format.
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    if (read == nullptr) return std::nullopt;
    // Converted to one fixed 32-bit format so the rows can be copied byte for byte into the PNG
    // buffer.
    SDL_Surface* rgba = SDL_ConvertSurface(read, SDL_PIXELFORMAT_ABGR8888);
    SDL_DestroySurface(read);
    if (rgba == nullptr) return std::nullopt;
    tools::PngImage image{rgba->w, rgba->h, {}};
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time at the surface's pitch, since a surface row may be padded
        // past w * 4 bytes.
        std::copy_n(src + static_cast<std::size_t>(y) * rgba->pitch, rgba->w * 4,
                    image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_DestroySurface(rgba);
    // The render target's alpha says nothing about what is seen; the goldens are opaque.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace

::testing::AssertionResult matches_golden(SDL_Renderer* renderer, const std::string& golden,
                                          int tolerance) {
    const std::optional<tools::PngImage> actual = read_target(renderer);
    if (!actual) return ::testing::AssertionFailure() << "cannot read back: " << SDL_GetError();
    // Goldens are found from the source tree given at build time, whatever the working folder.
    const std::filesystem::path golden_path = std::filesystem::path(ZEPHON_SOURCE_DIR) / golden;
    std::string error;
    if (regenerating()) {
        // Regenerating creates any missing folders and succeeds without comparing.
        std::filesystem::create_directories(golden_path.parent_path());
        if (!tools::write_png(golden_path, *actual, &error)) {
            return ::testing::AssertionFailure() << "cannot write " << golden_path << ": " << error;
        }
        return ::testing::AssertionSuccess() << "regenerated " << golden_path;
    }
    const std::optional<tools::PngImage> expected = tools::read_png(golden_path, &error);
    if (!expected) {
        return ::testing::AssertionFailure() << "missing golden image " << golden_path << " ("
                                             << error << "); regenerate with ZEPHON_REGEN_GOLDEN=1";
    }
    // The sizes must match before pixels are compared index by index.
    if (expected->width != actual->width || expected->height != actual->height) {
        return ::testing::AssertionFailure()
               << golden << " is " << expected->width << "x" << expected->height << ", the target "
               << actual->width << "x" << actual->height;
    }
    tools::PngImage diff{actual->width, actual->height, {}};
    diff.rgba.assign(actual->rgba.size(), 0);
    std::size_t differing = 0;
    int worst = 0;
    // A pixel's difference is its largest R, G or B difference, with alpha ignored. Actual (10,
    // 20, 30) against expected (12, 20, 27) gives 3, which fails a tolerance of 2.
    for (std::size_t p = 0; p < actual->rgba.size(); p += 4) {
        int delta = 0;
        for (int k = 0; k < 3; ++k) {
            delta = std::max(delta, std::abs(int{actual->rgba[p + k]} - expected->rgba[p + k]));
        }
        worst = std::max(worst, delta);
        // Differences show red on a dimmed copy of the expected picture.
        const bool differs = delta > tolerance;
        differing += differs;
        // Pixels within tolerance keep a quarter of the expected value, so 200 becomes 50.
        diff.rgba[p] = differs ? 255 : expected->rgba[p] / 4;
        diff.rgba[p + 1] = differs ? 0 : expected->rgba[p + 1] / 4;
        diff.rgba[p + 2] = differs ? 0 : expected->rgba[p + 2] / 4;
        diff.rgba[p + 3] = 255;
    }
    // Nothing is written on success.
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::filesystem::path dir = failure_folder();
    std::filesystem::create_directories(dir);
    // The images are named after the golden's stem: "dialog_message.png" gives
    // dialog_message.actual.png and dialog_message.diff.png.
    const std::string stem = std::filesystem::path(golden).stem().string();
    tools::write_png(dir / (stem + ".actual.png"), *actual);
    tools::write_png(dir / (stem + ".diff.png"), diff);
    return ::testing::AssertionFailure()
           << golden << ": " << differing << " pixels differ by more than " << tolerance
           << " (worst " << worst << "); actual and difference images in " << dir;
}

}  // namespace zephon::test
