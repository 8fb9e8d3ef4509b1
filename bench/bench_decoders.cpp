// Decode throughput of every binary file decoder, as bytes of decoded output per second,
// next to a plain memory copy of the same output size (BM_CopyBaseline/<bytes>).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "data/decoders/ani_file.h"
#include "data/decoders/font_file.h"
#include "data/decoders/icon_file.h"
#include "data/decoders/palette.h"
#include "data/decoders/pcx.h"
#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "tests/data_decoders/sample_files.h"

namespace {

using namespace zephon::test;
using namespace zephon::game;

// Sprite-like content: stretches of one value (background, flat colour) between stretches
// of varying values, from a fixed generator so every run measures the same data.
std::vector<unsigned> sprite_values(std::size_t count, unsigned modulo) {
    // The seed is fixed, so every run generates the same sequence and the same files.
    std::vector<unsigned> v;
    std::uint32_t seed = 12345;
    // A linear congruential step; std::uint32_t arithmetic wraps, so each value is taken modulo
    // 2^32.
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    while (v.size() < count) {
        // Flat stretches are 4 to 43 values long, and busy ones 2 to 25. The size guards in both
        // inner loops stop the vector at exactly count, even in the middle of a stretch.
        const std::size_t flat = 4 + next() % 40;
        const unsigned value = next() % modulo;
        for (std::size_t i = 0; i < flat && v.size() < count; ++i) v.push_back(value);
        const std::size_t busy = 2 + next() % 24;
        for (std::size_t i = 0; i < busy && v.size() < count; ++i) v.push_back(next() % modulo);
    }
    return v;
}

// 512 x 512 gives 262144 pixels per image.
constexpr unsigned kSide = 512;

Bytes big_ani(unsigned type) {
    CimgSpec s;
    s.type = type;
    s.width = kSide;
    s.height = kSide;
    // For type 11 the values stay below 256 and come with a ramp palette; otherwise they stay
    // below 0x8000, and rle_pack is called with 2 instead of 1.
    if (type == 11) {
        s.palette = ramp_palette();
        s.rle = rle_pack(sprite_values(kSide * kSide, 256), 1);
    } else {
        s.rle = rle_pack(sprite_values(kSide * kSide, 0x8000), 2);
    }
    return ani_file(frame_item("BIG", cimg_payload(s)));
}

Bytes big_pcx(unsigned planes) {
    PcxSpec s;
    s.planes = planes;
    s.xmax = 639;
    s.ymax = 479;
    // The values cover 480 lines per plane, and each group of 640 is packed as one line. For 3
    // planes that is 1440 lines and 921600 values, all below 256, so each fits in one byte of raw.
    const std::vector<unsigned> values = sprite_values(640 * 480 * planes, 256);
    for (std::size_t line = 0; line < 480 * planes; ++line) {
        Bytes raw(values.begin() + static_cast<std::ptrdiff_t>(line * 640),
                  values.begin() + static_cast<std::ptrdiff_t>((line + 1) * 640));
        append(s.data, pcx_pack(raw));
    }
    // Only the single-plane file gets a palette; the three-plane file carries its colour in the
    // planes.
    if (planes == 1) s.palette = pcx_ramp_palette();
    return pcx_file(s);
}

Bytes big_font() {
    // 256 glyphs of 16 x 16 over 32 distinct bitmaps.
    std::vector<GlyphSpec> glyphs;
    // Bitmap offsets are 32 bytes apart and repeat every 32 glyphs, so glyph 33 shares offset 32
    // with glyph 1. The 1024 generated bytes cover all 32 offsets.
    for (unsigned g = 0; g < 256; ++g) glyphs.push_back({16, (g % 32) * 32});
    Bytes bitmaps;
    for (unsigned v : sprite_values(32 * 32, 256)) put_u8(bitmaps, v);
    return fon_file(256, 16, 1, glyphs, bitmaps);
}

Bytes big_icon() {
    IcoImage im(0, 256, 256);
    for (unsigned v : sprite_values(256 * 256, 256)) put_u8(im.pixels, v);
    // The mask gets 32 bytes for each of the 256 rows.
    for (unsigned v : sprite_values(256 * 32, 256)) put_u8(im.mask, v);
    return ico_file({im});
}

// Every buffer the decoder fills is counted. For a 512 x 512 indexed image that is 1048576 rgba
// bytes, 262144 indices and 1024 palette bytes, for 1311744 in all; the colour type fills rgba
// only, for 1048576.
std::uint64_t image_bytes(const RgbaImage& im) {
    return im.rgba.size() + im.indices.size() + im.palette.size();
}

// The argument is the image type: 11 palette-indexed, 4 colour.
void BM_Ani(benchmark::State& state) {
    const Bytes file = big_ani(static_cast<unsigned>(state.range(0)));
    std::uint64_t out = 0;
    for (auto _ : state) {
        AniFile ani = parse_ani(file, "bench.ani");
        // Every iteration decodes the same file, so the size from the last decode stands for all
        // of them.
        out = image_bytes(ani.frames[0].image);
        benchmark::DoNotOptimize(ani.frames.data());
    }
    // Throughput is measured in output bytes, so these figures compare directly with
    // BM_CopyBaseline at the same size.
    state.SetBytesProcessed(static_cast<std::int64_t>(out * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(out);
}

void BM_Pcx(benchmark::State& state) {
    const Bytes file = big_pcx(static_cast<unsigned>(state.range(0)));
    std::uint64_t out = 0;
    for (auto _ : state) {
        RgbaImage im = read_pcx_memory(file.data(), file.size(), "bench.pcx");
        out = image_bytes(im);
        benchmark::DoNotOptimize(im.rgba.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(out * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(out);
}

void BM_ClassicPalette(benchmark::State& state) {
    const Bytes file = palette_file();
    for (auto _ : state) {
        ClassicPalette p = parse_classic_palette(file, "COLOR.PAL");
        benchmark::DoNotOptimize(&p);
    }
    // The output counted is the fixed size of the decoded struct.
    state.SetBytesProcessed(static_cast<std::int64_t>(sizeof(ClassicPalette) * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(sizeof(ClassicPalette));
}

void BM_QuantiseToPalette(benchmark::State& state) {
    const ClassicPalette p = parse_classic_palette(palette_file(), "COLOR.PAL");
    const Bytes file = big_pcx(3);
    RgbaImage im = read_pcx_memory(file.data(), file.size(), "bench.pcx");
    for (auto _ : state) {
        quantise_to_palette(p, im);
        benchmark::DoNotOptimize(im.rgba.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(im.rgba.size() * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(im.rgba.size());
}

void BM_Remap(benchmark::State& state) {
    const Bytes file = remap_file();
    for (auto _ : state) {
        ColourRemap r = parse_remap(file);
        benchmark::DoNotOptimize(&r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(sizeof(ColourRemap) * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(sizeof(ColourRemap));
}

void BM_Font(benchmark::State& state) {
    const Bytes file = big_font();
    std::uint64_t out = 0;
    for (auto _ : state) {
        FontFile f = parse_fon(file.data(), file.size());
        out = 0;
        // The output is the sum of every glyph's coverage buffer.
        for (const FontGlyph& g : f.glyphs) out += g.coverage.size();
        benchmark::DoNotOptimize(f.glyphs.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(out * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(out);
}

void BM_Icon(benchmark::State& state) {
    const Bytes file = big_icon();
    std::uint64_t out = 0;
    for (auto _ : state) {
        auto im = decode_ico_image(file, 0);
        out = im->rgba.size();
        benchmark::DoNotOptimize(im->rgba.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(out * state.iterations()));
    state.counters["output_bytes"] = static_cast<double>(out);
}

// An extras file of n warp lines, read and put on a board, as at every round start. Ids
// repeat every 50 lines and warp i targets id i + 1, so most warps have no partner: a
// search of the list per warp would walk all of it every time.
void BM_BoardExtrasWarps(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string text;
    // Line i reads, for example, "-W,x,17,2,1,18" for i = 17. The third and fourth fields stay
    // below the 15 and 11 passed to parse_board_extras.
    for (int i = 0; i < n; ++i) {
        text += "-W,x," + std::to_string(i % 50) + "," + std::to_string(i % 15) + "," +
                std::to_string(i / 15 % 11) + "," + std::to_string(i + 1) + "\n";
    }
    for (auto _ : state) {
        zephon::sim::MatchConfig config;
        apply_board_extras(config, parse_board_extras(text, 15, 11), 1);
        benchmark::DoNotOptimize(config.warp_cols.data());
    }
    // Counted in warp lines, so the 10-line and 60000-line runs can be compared per line.
    state.SetItemsProcessed(static_cast<std::int64_t>(n) * state.iterations());
}

// A fresh buffer per round, as every decoder allocates its output.
void BM_CopyBaseline(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const Bytes source(size, 0x5A);
    for (auto _ : state) {
        // The allocation happens inside the timed loop so that the baseline pays what each decoder
        // pays for its output.
        Bytes copy(size);
        std::memcpy(copy.data(), source.data(), size);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(size * state.iterations()));
}

}  // namespace

BENCHMARK(BM_Ani)->Arg(11)->Arg(
    4);  // 512 x 512: 1311744 (rgba + indices + palette) and 1048576 bytes
// 1 plane: 1228800 rgba, 307200 indices and 1024 palette bytes make 1537024; 3 planes: rgba only,
// 1228800.
BENCHMARK(BM_Pcx)->Arg(1)->Arg(3);  // 640 x 480: 1537024 and 1228800 bytes
BENCHMARK(BM_ClassicPalette);
BENCHMARK(BM_QuantiseToPalette);
BENCHMARK(BM_Remap);
BENCHMARK(BM_Font);  // 256 glyphs of 16 x 16 = 65536 bytes
BENCHMARK(BM_Icon);  // 256 x 256 = 262144 bytes
// 60000 lines give 1200 lines for each of the 50 ids, and the 10-line run shows the cost per line
// when the board has few warps.
BENCHMARK(BM_BoardExtrasWarps)->Arg(10)->Arg(60000)->Unit(benchmark::kMillisecond);
// Each argument is the output size of one decoder benchmark above, in the same order.
BENCHMARK(BM_CopyBaseline)
    ->Arg(1311744)
    ->Arg(1048576)
    ->Arg(1537024)
    ->Arg(1228800)
    ->Arg(sizeof(ClassicPalette))
    ->Arg(sizeof(ColourRemap))
    ->Arg(65536)
    ->Arg(262144);

BENCHMARK_MAIN();
