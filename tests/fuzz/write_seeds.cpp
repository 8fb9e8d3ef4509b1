// Writes the starting corpus of every fuzz target: the small valid files of the decoder
// tests. Usage: write_seeds <corpus folder>; creates <folder>/<target>/seed-N.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/data_decoders/sample_files.h"

namespace {

using zephon::test::Bytes;

void write(const std::filesystem::path& folder, const std::string& target, int n, const Bytes& b) {
    const auto dir = folder / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + std::to_string(n)), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zephon::test;
    if (argc != 2) {
        std::cerr << "usage: write_seeds <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    write(folder, "fuzz_ani", 0, small_ani());
    CimgSpec idx;
    idx.width = 3;
    idx.height = 2;
    idx.palette = ramp_palette();
    idx.rle = rle_pack({1, 1, 1, 2, 3, 4}, 1);
    write(folder, "fuzz_cimg", 0, cimg_payload(idx));
    CimgSpec col;
    col.type = 4;
    col.width = 2;
    col.height = 2;
    col.colour_key = 0x7C00;
    col.rle = rle_pack({0x7C00, 0x7C00, 0x001F, 0x8123}, 2);
    write(folder, "fuzz_cimg", 1, cimg_payload(col));
    write(folder, "fuzz_pcx", 0, small_pcx_paletted());
    write(folder, "fuzz_pcx", 1, small_pcx_rgb());
    Bytes pal = palette_file();
    append(pal, {255, 0, 0, 255, 10, 20, 30, 0, 1, 2});
    write(folder, "fuzz_palette", 0, pal);
    write(folder, "fuzz_remap", 0, remap_file());
    write(folder, "fuzz_font", 0, small_fon());
    write(folder, "fuzz_icon", 0, small_ico());
    write(folder, "fuzz_icon", 1, ico_file({{48, 5, 3}, {32, 2, 2}}));
    return 0;
}
