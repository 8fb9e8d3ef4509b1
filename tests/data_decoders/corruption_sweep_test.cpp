// Every decoder against damaged copies of a valid small file: cut at every length and with
// random bytes changed. Each variant must end in a result that keeps the record's shape or
// in one of the decoders' reported errors. Crashes and out-of-bounds accesses are caught
// by the sanitizers the suite runs under.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "data/decoders/ani_file.h"
#include "data/decoders/font_file.h"
#include "data/decoders/icon_file.h"
#include "data/decoders/palette.h"
#include "data/decoders/pcx.h"
#include "tests/data_decoders/sample_files.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

// Checks a decoded image's shape; returns a description of the first fault or "".
std::string image_fault(const RgbaImage& im) {
    const auto pixels =
        static_cast<std::uint64_t>(im.width) * static_cast<std::uint64_t>(im.height);
    if (im.width < 0 || im.height < 0) return "negative size";
    if (im.rgba.size() != pixels * 4) return "rgba size";
    if (!im.indices.empty() && im.indices.size() != pixels) return "indices size";
    if (!im.palette.empty() && im.palette.size() != 1024) return "palette size";
    return "";
}

std::string ani_fault(const AniFile& ani) {
    for (const AnimFrame& f : ani.frames) {
        if (auto fault = image_fault(f.image); !fault.empty()) return fault;
    }
    for (const AnimSequence& s : ani.sequences) {
        for (const AnimStep& step : s.steps) {
            if (step.frame < -1 || step.frame >= static_cast<std::int64_t>(ani.frames.size())) {
                return "step frame out of range";
            }
        }
    }
    return "";
}

const std::string kNoResult = "no result";

struct Format {
    const char* name;
    Bytes sample;
    // Decodes; returns "" for an accepted result with a sound shape, kNoResult when a decoder
    // that reports by its result gave none, else the fault.
    std::function<std::string(const Bytes&)> decode;
};

std::vector<Format> formats() {
    return {
        {"ani", small_ani(), [](const Bytes& b) { return ani_fault(parse_ani(b, "s.ani")); }},
        {"pcx palette", small_pcx_paletted(),
         [](const Bytes& b) { return image_fault(read_pcx_memory(b.data(), b.size())); }},
        {"pcx rgb", small_pcx_rgb(),
         [](const Bytes& b) { return image_fault(read_pcx_memory(b.data(), b.size())); }},
        {"palette", palette_file(),
         [](const Bytes& b) {
             ClassicPalette p = parse_classic_palette(b, "COLOR.PAL");
             RgbaImage im{2, 1, {255, 0, 0, 255, 1, 2, 3, 4}, {}, {}};
             quantise_to_palette(p, im);
             return std::string(p.valid ? "" : "not valid");
         }},
        {"remap", remap_file(),
         [](const Bytes& b) {
             parse_remap(b);
             return std::string();
         }},
        {"font", small_fon(),
         [](const Bytes& b) {
             const FontFile f = parse_fon(b.data(), b.size());
             for (const FontGlyph& g : f.glyphs) {
                 const std::uint64_t want = g.width > 0 ? static_cast<std::uint64_t>(g.width) *
                                                              static_cast<std::uint64_t>(f.height)
                                                        : 0;
                 if (g.coverage.size() != want) return std::string("coverage size");
             }
             return std::string();
         }},
        {"icon", small_ico(),
         [](const Bytes& b) {
             const auto chosen = choose_ico_image(b);
             if (!chosen) return kNoResult;
             const auto image = decode_ico_image(b, *chosen);
             return image ? image_fault(*image) : kNoResult;
         }},
    };
}

// Runs one variant. Counts accepted results and reported errors; anything else fails.
void run_variant(const Format& f, const Bytes& variant, const std::string& label, int& accepted,
                 int& refused) {
    try {
        const std::string fault = f.decode(variant);
        if (fault == kNoResult) {
            ++refused;
            return;
        }
        EXPECT_EQ(fault, "") << f.name << " " << label;
        ++accepted;
    } catch (const std::runtime_error&) {
        ++refused;
    } catch (const std::out_of_range&) {
        ++refused;
    } catch (const std::exception& e) {
        ADD_FAILURE() << f.name << " " << label << ": unexpected " << e.what();
    }
}

TEST(CorruptionSweep, EveryTruncationEndsInAResultOrAnError) {
    for (const Format& f : formats()) {
        int accepted = 0;
        int refused = 0;
        for (std::size_t len = 0; len <= f.sample.size(); ++len) {
            run_variant(
                f, Bytes(f.sample.begin(), f.sample.begin() + static_cast<std::ptrdiff_t>(len)),
                "cut at " + std::to_string(len), accepted, refused);
        }
        EXPECT_GE(accepted, 1) << f.name;  // at least the whole file
        EXPECT_GE(refused, 1) << f.name;
    }
}

TEST(CorruptionSweep, RandomByteChangesEndInAResultOrAnError) {
    std::mt19937 rng(20261212);
    for (const Format& f : formats()) {
        int accepted = 0;
        int refused = 0;
        std::uniform_int_distribution<std::size_t> where(0, f.sample.size() - 1);
        std::uniform_int_distribution<int> how_many(1, 4);
        std::uniform_int_distribution<int> byte(0, 255);
        const int variants = f.sample.size() > 4096 ? 300 : 3000;
        for (int v = 0; v < variants; ++v) {
            Bytes variant = f.sample;
            const int n = how_many(rng);
            for (int k = 0; k < n; ++k) {
                const std::size_t at = where(rng);
                // Mostly single-bit flips, sometimes a whole new byte (lengths and counts).
                if (byte(rng) < 192) {
                    variant[at] ^= static_cast<std::uint8_t>(1u << (byte(rng) % 8));
                } else {
                    variant[at] = static_cast<std::uint8_t>(byte(rng));
                }
            }
            run_variant(f, variant, "variant " + std::to_string(v), accepted, refused);
        }
        EXPECT_GE(accepted + refused, variants) << f.name;
    }
}

}  // namespace
}  // namespace zephon::game
