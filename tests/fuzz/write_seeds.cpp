// Writes the starting corpus of every fuzz target: the small valid files of the decoder
// tests, a few small text files, one datagram of every peer kind and two match configuration blobs.
// Usage: write_seeds <corpus folder>; creates <folder>/<target>/seed-N.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "net/match_config_codec.h"
#include "net/peer_codec.h"
#include "tests/data_decoders/sample_files.h"

namespace {

using zephon::test::Bytes;

// Writes b to folder/target/seed-n, creating the target folder first; an existing seed file of
// that name is replaced.
void write(const std::filesystem::path& folder, const std::string& target, int n, const Bytes& b) {
    const auto dir = folder / target;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ("seed-" + std::to_string(n)), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Seeds the two network targets: one datagram per peer kind, numbered from 0 in list order, and
// two match configuration blobs.
void write_wire_seeds(const std::filesystem::path& folder) {
    using namespace zephon::net;
    // The first datagram is written byte by byte; the others come from the encoders, so their
    // layout always follows the codec.
    std::vector<Bytes> peer = {
        {0, 1, 0, 0, 0, 5, 0, 0x11, 0x3F},
        encode_state_hash(7, 0x1122334455667788ull),
        encode_input_batch(9, 0x203, std::vector<zephon::sim::InputFrame>(3)),
        encode_direct_hello(1, 1),
        encode_probe(2, 0),
        encode_seat_dropped(3, 4),
        encode_round_header({"Arena", 5, {1, 2, 3}, {0, 1}, 2, 3}),
        encode_config_chunk({Bytes(1, 9), 1, 2049, 3, 3, 2}),
        encode_config_ack(1, 2, 3),
        encode_link_hello(4, 1),
        encode_control(0, 500),
        encode_hub_lost(2, 6),
    };
    int n = 0;
    for (const Bytes& b : peer) write(folder, "fuzz_peer_message", n++, b);
    // Seed 0 is a default configuration. Seed 1 has three starts and one tile and one special set,
    // so the fuzzer starts from blobs with different start counts.
    zephon::sim::MatchConfig config;
    write(folder, "fuzz_match_config", 0, encode_match_config(config));
    config.starts = {{0, 0}, {14, 10}, {0, 10}};
    config.tiles[16] = 1;
    config.specials[20] = 1;
    write(folder, "fuzz_match_config", 1, encode_match_config(config));
}

}  // namespace

// Takes exactly one argument, the corpus folder; any other count prints the usage and exits with
// 2.
int main(int argc, char** argv) {
    using namespace zephon::test;
    if (argc != 2) {
        std::cerr << "usage: write_seeds <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    write(folder, "fuzz_ani", 0, small_ani());
    // An indexed CIMG seed of 3 by 2 pixels: six run-length packed indices over the ramp palette.
    CimgSpec idx;
    idx.width = 3;
    idx.height = 2;
    idx.palette = ramp_palette();
    idx.rle = rle_pack({1, 1, 1, 2, 3, 4}, 1);
    write(folder, "fuzz_cimg", 0, cimg_payload(idx));
    // A type 4 seed of 2 by 2 pixels with 16-bit colour values, two of which equal the colour key
    // 0x7C00.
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
    // fuzz_palette reads the bytes after the palette as RGBA. These ten bytes give one opaque
    // pixel, one pixel with alpha 0 and a two-byte partial tail.
    append(pal, {255, 0, 0, 255, 10, 20, 30, 0, 1, 2});
    write(folder, "fuzz_palette", 0, pal);
    write(folder, "fuzz_remap", 0, remap_file());
    write(folder, "fuzz_font", 0, small_fon());
    write(folder, "fuzz_icon", 0, small_ico());
    write(folder, "fuzz_icon", 1, ico_file({{48, 5, 3}, {32, 2, 2}}));
    // One small file of each text the text readers take.
    const char* texts[] = {
        "; scheme\r\n-V,2\r\n-N,Duel\r\n-B,80\r\n-R,0,.:#\r\n-R,1,#:.\r\n-S,0,0,0\r\n"
        "-S,1,2,1,1\r\n-P,0,2,0,0,0,Bomb\r\n-P,4,0,1,6,0,Skate, fast\r\n",
        "; values\n100,120 ; seconds\n5, 1, 2, 3\n6,,3\nbad\n",
        "7,\"word\"\n1230,Prepare!\n; comment\nno comma\n",
        "-C,First Steps,1,BASIC,2,0,0,0,1,0\n-C,short,1\n",
        "Title\r\n\tA <IMGPIC1> page\r\n\x1a",
        "-A,north,3,4\n-C,S,1,2\n-T,h,0\n-T,2,3\n-W,x,1,2,2,2\n-W,x,2,12,8,1\n",
        "; options\nPlayTime = 45\nteam_play=yes\nkeydef=0,1,72\nkeydef= 0, 1,5\n"
        "schemefilename=basic.sch\nvsync=0\nunknown=1\n",
    };
    // The text seeds are numbered from 0 in array order. Each is written as its raw bytes up to
    // its terminating zero.
    int n = 0;
    for (const std::string text : texts) {
        write(folder, "fuzz_texts", n++, Bytes(text.begin(), text.end()));
    }
    // The wire seeds go last, into their own target folders.
    write_wire_seeds(folder);
    return 0;
}
