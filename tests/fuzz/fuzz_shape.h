#pragma once
// Shared by the fuzz targets: the shape every decoded record must have. A violation stops
// the run so that libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/decoders/rgba_image.h"

namespace zephon::fuzz {

inline void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "shape fault: %s\n", what);
        std::abort();
    }
}

inline void check_image(const game::RgbaImage& im) {
    require(im.width >= 0 && im.height >= 0, "negative size");
    const auto pixels =
        static_cast<std::uint64_t>(im.width) * static_cast<std::uint64_t>(im.height);
    require(im.rgba.size() == pixels * 4, "rgba size");
    require(im.indices.empty() || im.indices.size() == pixels, "indices size");
    require(im.palette.empty() || im.palette.size() == 1024, "palette size");
}

}  // namespace zephon::fuzz
