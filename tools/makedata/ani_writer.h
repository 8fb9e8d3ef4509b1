#pragma once
// Animation files: named frames, each a picture with a hotspot, and named sequences of
// frame steps. Classic files store palette images (one byte per pixel, the palette in
// every frame, index 0 transparent); high-definition files store 16-bit colour images
// with a colour key, the form the game's own HD artwork takes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/makedata/canvas.h"

namespace zephon::tools {

struct AniFrameArt {
    std::string name;
    Canvas image;
    int hotspot_x = 0;  // classic pixels
    int hotspot_y = 0;
};

struct AniStepArt {
    int frame = 0;
    int dx = 0;
    int dy = 0;
};

struct AniSequenceArt {
    std::string name;
    std::vector<AniStepArt> steps;
};

struct AniArt {
    std::vector<AniFrameArt> frames;
    std::vector<AniSequenceArt> sequences;

    int add_frame(std::string name, Canvas image, int hotspot_x, int hotspot_y);
    // A sequence that shows the given frames in order without offsets.
    void add_sequence(std::string name, const std::vector<int>& frames, int dx = 0, int dy = 0);
};

// The colour key of the 16-bit images: a magenta no generated colour produces.
constexpr std::uint16_t kHdColourKey = 0x7C1F;

std::vector<std::uint8_t> encode_ani(const AniArt& art, bool hd);

}  // namespace zephon::tools
