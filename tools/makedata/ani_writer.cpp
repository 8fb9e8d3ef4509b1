/*
 * Serialises AniArt into bytes. The output is a 10-character magic, a length and a zero field,
 * then nested tagged items: CBOX with the largest frame size, one FRAM per frame holding FNAM and
 * CIMG, and one SEQ per sequence holding a HEAD name and one STAT per step. item writes a
 * placeholder length and patches it after the payload, so nesting works because each call patches
 * only its own position. hd writes 16-bit colours with a colour key instead of 8-bit palette
 * indices plus an embedded palette, and doubles the step offsets.
 */
#include "tools/makedata/ani_writer.h"

#include <algorithm>
#include <functional>

#include "tools/makedata/byte_writer.h"
#include "tools/makedata/palette.h"
#include "tools/makedata/rle_packer.h"

namespace zephon::tools {
namespace {

// One tagged item: tag, payload length, an id nobody reads, payload.
void item(ByteWriter& w, const char tag[5], const std::function<void(ByteWriter&)>& payload) {
    // Exactly four characters are written, so "SEQ " keeps its trailing space.
    w.text(std::string_view(tag, 4));
    std::size_t length_at = w.size();
    w.u32(0);
    w.i16(0);
    std::size_t start = w.size();
    payload(w);
    // The length counts only the payload, not the 10 bytes of tag, length and id in front of it.
    w.patch_u32(length_at, static_cast<std::uint32_t>(w.size() - start));
}

void name_text(ByteWriter& w, const std::string& name) {
    w.text(name);
    w.u8(0);
}

// Keeps 5 bits per channel: red in bits 10–14, green in 5–9, blue in 0–4. For example, (255, 128,
// 0) gives (31 << 10) | (16 << 5) = 32256. A colour that equals the key has its lowest bit
// flipped, so only transparent pixels carry the key.
std::uint16_t colour16(std::uint8_t index) {
    const Rgb& c = master_palette()[index];
    auto v = static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
    return v == kHdColourKey ? static_cast<std::uint16_t>(v ^ 1) : v;
}

void cimg(ByteWriter& w, const AniFrameArt& f, bool hd) {
    const Canvas& img = f.image;
    const int width = img.real_width(), height = img.real_height();
    std::vector<std::uint16_t> values(img.pixels().size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint8_t p = img.pixels()[i];
        values[i] = hd ? (p == kTransparent ? kHdColourKey : colour16(p)) : p;
    }
    const int value_bytes = hd ? 2 : 1;
    std::vector<std::uint8_t> packed = pack_runs(values, value_bytes);

    w.u16(hd ? 4 : 11);
    w.u16(0);
    w.u32(hd ? 24 : 32 + 1024);
    w.u32(0);
    w.u16(static_cast<std::uint32_t>(width));
    w.u16(static_cast<std::uint32_t>(height));
    // The hotspot is multiplied by the canvas scale, and a negative result is written as 0.
    w.u16(static_cast<std::uint32_t>(std::max(0, f.hotspot_x * img.scale())));
    w.u16(static_cast<std::uint32_t>(std::max(0, f.hotspot_y * img.scale())));
    w.u16(hd ? kHdColourKey : kTransparent);
    w.u16(0);
    if (!hd) {
        w.u32(0);
        w.u32(0);
        // Each palette entry takes 4 bytes: red, green, blue and a zero.
        for (const Rgb& c : master_palette()) {
            w.u8(c.r);
            w.u8(c.g);
            w.u8(c.b);
            w.u8(0);
        }
    }
    w.u16(0);
    w.u16(0);
    w.u32(static_cast<std::uint32_t>(12 + packed.size()));
    // The unpacked size in bytes. For example, a 10×10 hd image gives 200.
    w.u32(static_cast<std::uint32_t>(values.size() * value_bytes));
    w.append(packed);
}

}  // namespace

// The returned index is what add_sequence's frame list refers to.
int AniArt::add_frame(std::string name, Canvas image, int hotspot_x, int hotspot_y) {
    frames.push_back({std::move(name), std::move(image), hotspot_x, hotspot_y});
    return static_cast<int>(frames.size()) - 1;
}

// Every step of the sequence gets the same offsets.
void AniArt::add_sequence(std::string name, const std::vector<int>& frame_list, int dx, int dy) {
    AniSequenceArt seq{std::move(name), {}};
    for (int f : frame_list) seq.steps.push_back({f, dx, dy});
    sequences.push_back(std::move(seq));
}

std::vector<std::uint8_t> encode_ani(const AniArt& art, bool hd) {
    ByteWriter w;
    w.text("CHFILEANI ");
    // The magic is 10 characters, so this u32 sits at offset 10, which is where the patch at the
    // end writes.
    w.u32(0);  // declared length, patched below
    w.u16(0);
    // Width and height are maximised separately. With no frames the box is 0×0.
    int box_w = 0, box_h = 0;
    for (const AniFrameArt& f : art.frames) {
        box_w = std::max(box_w, f.image.real_width());
        box_h = std::max(box_h, f.image.real_height());
    }
    item(w, "CBOX", [&](ByteWriter& p) {
        p.u16(static_cast<std::uint32_t>(box_w));
        p.u16(static_cast<std::uint32_t>(box_h));
    });
    for (const AniFrameArt& f : art.frames) {
        item(w, "FRAM", [&](ByteWriter& p) {
            item(p, "FNAM", [&](ByteWriter& q) { name_text(q, f.name); });
            item(p, "CIMG", [&](ByteWriter& q) { cimg(q, f, hd); });
        });
    }
    const int scale = hd ? 2 : 1;
    for (const AniSequenceArt& s : art.sequences) {
        item(w, "SEQ ", [&](ByteWriter& p) {
            item(p, "HEAD", [&](ByteWriter& q) { name_text(q, s.name); });
            for (const AniStepArt& step : s.steps) {
                item(p, "STAT", [&](ByteWriter& q) {
                    item(q, "HEAD", [&](ByteWriter& r) { r.u16(0); });
                    item(q, "FRAM", [&](ByteWriter& r) {
                        r.u16(0);
                        r.u16(static_cast<std::uint32_t>(step.frame));
                        r.i16(step.dx * scale);
                        r.i16(step.dy * scale);
                    });
                });
            }
        });
    }
    // The length counts everything after the 16-byte header: the 10-byte magic, this u32 and the
    // u16.
    w.patch_u32(10, static_cast<std::uint32_t>(w.size() - 16));
    return std::move(w.bytes);
}

}  // namespace zephon::tools
