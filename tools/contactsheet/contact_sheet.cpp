/*
 * Builds one RGB sheet 1280 pixels wide. It holds two board scenes (stages 0 and 7), then every
 * .ANI file's sequences with up to four frames each, then every .PCX picture, shrunk when wide.
 * Every item is labelled. Sheet grows downward whenever a pixel lands below its current height.
 * Flow keeps the cursor and row height and wraps boxes at the right margin. A file that fails to
 * decode is added to failures and drawn as a red heading, and the sheet carries on. files_read
 * counts only the decoded ANI and PCX files.
 */
#include "tools/contactsheet/contact_sheet.h"

#include <algorithm>
#include <exception>

#include "data/decoders/ani_file.h"
#include "data/decoders/pcx.h"
#include "data/platform/folder_files.h"
#include "tools/contactsheet/board_scene.h"
#include "tools/makedata/font_glyphs.h"

namespace zephon::tools {
namespace {

constexpr int kWidth = 1280, kMargin = 8, kGap = 6;

struct Rgb8 {
    std::uint8_t r, g, b;
};

class Sheet {
public:
    Sheet() { grow(64); }

    void grow(int h) {
        if (h <= height_) return;
        // Only grows. New rows are filled with 24 in each channel, which is the sheet's
        // background.
        pixels_.resize(static_cast<std::size_t>(h) * kWidth * 3, 24);
        height_ = h;
    }
    void put(int x, int y, Rgb8 c) {
        // Pixels left of, right of or above the sheet are ignored. A pixel below it extends the
        // sheet.
        if (x < 0 || x >= kWidth || y < 0) return;
        grow(y + 1);
        std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
        pixels_[i] = c.r, pixels_[i + 1] = c.g, pixels_[i + 2] = c.b;
    }
    void text(int x, int y, const std::string& s, Rgb8 c, int max_w = kWidth) {
        int pen = x;
        for (unsigned char ch : s) {
            const GlyphBitmap& g = glyph(ch);
            // max_w is measured from the starting x. The label stops before the first glyph that
            // would pass it, so long names are cut off.
            if (pen + g.width - x > max_w) break;
            for (int gy = 0; gy < kGlyphHeight; ++gy) {
                for (int gx = 0; gx < g.width; ++gx) {
                    if (g.ink(gx, gy)) put(pen + gx, y + gy, c);
                }
            }
            pen += g.width + kGlyphSpacing;
        }
    }
    // An image at (x, y), shrunk by `div`, over a checkerboard that shows transparency.
    void image(int x, int y, const game::RgbaImage& img, int div) {
        // Nearest sampling: each output pixel takes the top-left pixel of its div×div block, and
        // integer division drops remainders. For example, a 640-wide picture at div 2 becomes 320
        // wide.
        const int w = img.width / div, h = img.height / div;
        for (int py = 0; py < h; ++py) {
            for (int px = 0; px < w; ++px) {
                std::size_t i = (static_cast<std::size_t>(py * div) * img.width + px * div) * 4;
                // Squares of 4×4 pixels alternate between the two greys.
                Rgb8 back = ((px / 4 + py / 4) % 2) ? Rgb8{70, 70, 78} : Rgb8{96, 96, 104};
                // Samples past the end of the pixel buffer are skipped.
                if (i + 3 >= img.rgba.size()) continue;
                int a = img.rgba[i + 3];
                Rgb8 c{static_cast<std::uint8_t>((img.rgba[i] * a + back.r * (255 - a)) / 255),
                       static_cast<std::uint8_t>((img.rgba[i + 1] * a + back.g * (255 - a)) / 255),
                       static_cast<std::uint8_t>((img.rgba[i + 2] * a + back.b * (255 - a)) / 255)};
                put(x + px, y + py, c);
            }
        }
    }
    int height() const { return height_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

private:
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Places boxes left to right, wrapping at the sheet's width.
struct Flow {
    int x = kMargin, y = kMargin, row_h = 0;
    // This starts a fresh row and writes the title, then advances y by the glyph height plus 4. It
    // does not touch row_h.
    void section(Sheet& s, const std::string& title, Rgb8 colour) {
        newline();
        s.text(kMargin, y, title, colour);
        y += kGlyphHeight + 4;
    }
    void place(int w, int h, int& ox, int& oy) {
        // A box wraps only when it would pass the right margin and the row already has something
        // in it. A box wider than the sheet therefore sits alone at the left margin.
        if (x + w > kWidth - kMargin && x > kMargin) newline();
        ox = x, oy = y;
        x += w + kGap;
        row_h = std::max(row_h, h);
    }
    void newline() {
        // An empty row does not move y, so calling this twice in a row is harmless.
        if (x > kMargin) y += row_h + kGap;
        x = kMargin, row_h = 0;
    }
};

}  // namespace

ContactSheet render_contact_sheet(const std::filesystem::path& install,
                                  const std::string& data_folder) {
    ContactSheet result;
    Sheet sheet;
    Flow flow;
    const Rgb8 white{240, 240, 240}, grey{150, 150, 160}, red{255, 90, 90}, gold{255, 210, 80};

    // Two stages as the board renderer would compose them (HD pictures are twice the size).
    for (int stage : {0, 7}) {
        try {
            game::RgbaImage scene = render_board_scene(install, data_folder, stage);
            int ox, oy;
            // The height covers the 480-pixel scene and its label line.
            flow.place(640, 480 + kGlyphHeight + 2, ox, oy);
            sheet.image(ox, oy, scene, 1);
            sheet.text(ox, oy + 482, "board scene, stage " + std::to_string(stage), white);
        } catch (const std::exception& e) {
            result.failures.push_back("board scene: " + std::string(e.what()));
            flow.section(sheet, std::string("board scene: ") + e.what(), red);
        }
    }
    // Starts the ANI section on a new row under the scenes or their error headings.
    flow.newline();
    for (const auto& path : game::files_with(install / data_folder / "ANI", ".ANI")) {
        const std::string name = path.filename().string();
        try {
            game::AniFile ani = game::read_ani(path);
            ++result.files_read;
            flow.section(sheet,
                         name + "  (" + std::to_string(ani.frames.size()) + " frames, " +
                             std::to_string(ani.sequences.size()) + " sequences)",
                         gold);
            for (const game::AnimSequence& seq : ani.sequences) {
                // Up to four frames of each sequence side by side, its name underneath.
                int w = 0, h = 0, shown = 0;
                for (const game::AnimStep& st : seq.steps) {
                    // The same skip rule is used in both loops, so the measured width matches the
                    // frames that are drawn later.
                    if (st.frame < 0 || shown == 4) continue;
                    const auto& img = ani.frames[st.frame].image;
                    // Each frame adds a 2-pixel gap. For example, frames 32 and 40 pixels wide
                    // give w = 76.
                    w += img.width + 2, h = std::max(h, img.height), ++shown;
                }
                int label_w = text_width(seq.name);
                // The label can widen the box up to 150 pixels. Past that, text cuts it at box_w.
                int box_w = std::max(w, std::min(label_w, 150)), box_h = h + kGlyphHeight + 2;
                int ox, oy;
                flow.place(box_w, box_h, ox, oy);
                int px = ox;
                shown = 0;
                for (const game::AnimStep& st : seq.steps) {
                    if (st.frame < 0 || shown == 4) continue;
                    const auto& img = ani.frames[st.frame].image;
                    sheet.image(px, oy, img, 1);
                    px += img.width + 2, ++shown;
                }
                sheet.text(ox, oy + h + 2, seq.name, grey, box_w);
            }
        } catch (const std::exception& e) {
            result.failures.push_back(name + ": " + e.what());
            flow.section(sheet, name + ": " + e.what(), red);
        }
    }
    flow.newline();
    for (const auto& path : game::files_with(install / data_folder / "RES", ".PCX")) {
        const std::string name = path.stem().string();
        try {
            game::RgbaImage img = game::read_pcx(path);
            ++result.files_read;
            // Pictures under 320 wide keep full size. Pictures from 320 to 999 wide are halved,
            // and pictures of 1000 or more are quartered. A 640×480 picture is shown as 320×240.
            int div = img.width >= 320 ? (img.width >= 1000 ? 4 : 2) : 1;
            int ox, oy;
            flow.place(std::max(img.width / div, text_width(name)),
                       img.height / div + kGlyphHeight + 2, ox, oy);
            sheet.image(ox, oy, img, div);
            sheet.text(ox, oy + img.height / div + 2, name, white);
        } catch (const std::exception& e) {
            result.failures.push_back(name + ": " + e.what());
            flow.section(sheet, name + ": " + e.what(), red);
        }
    }
    flow.newline();
    // After the last newline, flow.y is past the final row. This adds the bottom margin even when
    // nothing was drawn that low.
    sheet.grow(flow.y + kMargin);
    result.width = kWidth;
    result.height = sheet.height();
    // The sheet is not used after this, so its pixels are moved rather than copied.
    result.rgb = std::move(sheet.pixels());
    return result;
}

}  // namespace zephon::tools
