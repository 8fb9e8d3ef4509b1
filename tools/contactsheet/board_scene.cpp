/*
 * Composes one 640×480 board frame. It draws the stage's FIELD picture, then the tiles of
 * BASIC.SCH, then explosion pieces, bombs, power-ups, extras, players with shadows, enemies, clock
 * digits and the hurry sign. Scene is an opaque RGBA canvas that clips and alpha-blends each
 * picture. Sprites reads each .ANI file once and finds frames by sequence name. Later draws cover
 * earlier ones, so the field goes first and each shadow goes before the figure standing on it.
 * Decoder errors propagate unchanged, and a missing sequence throws runtime_error.
 */
#include "tools/contactsheet/board_scene.h"

#include <map>
#include <stdexcept>

#include "data/decoders/ani_file.h"
#include "data/decoders/pcx.h"
#include "data/texts/scheme.h"

namespace zephon::tools {
namespace {

class Scene {
public:
    // The canvas starts all zero. Every pixel that gets drawn becomes opaque.
    Scene() {
        image_.width = 640;
        image_.height = 480;
        image_.rgba.assign(640 * 480 * 4, 0);
    }
    // A picture with its top-left corner at (x, y), alpha-blended.
    void draw(const game::RgbaImage& img, int x, int y) {
        for (int py = 0; py < img.height; ++py) {
            for (int px = 0; px < img.width; ++px) {
                int tx = x + px, ty = y + py;
                // Clipping is done pixel by pixel, so a picture partly off-screen is cut rather
                // than rejected.
                if (tx < 0 || ty < 0 || tx >= 640 || ty >= 480) continue;
                const std::uint8_t* s =
                    &img.rgba[(static_cast<std::size_t>(py) * img.width + px) * 4];
                std::uint8_t* d = &image_.rgba[(static_cast<std::size_t>(ty) * 640 + tx) * 4];
                for (int k = 0; k < 3; ++k)
                    d[k] = static_cast<std::uint8_t>((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
                d[3] = 255;
            }
        }
    }
    game::RgbaImage& image() { return image_; }

private:
    game::RgbaImage image_;
};

class Sprites {
public:
    Sprites(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Frame k (modulo the length) of a named sequence, with its step offsets.
    const game::AnimFrame& frame(const std::string& file, const std::string& seq, int k,
                                 int* dx = nullptr, int* dy = nullptr) {
        // Each file is decoded on first use and kept in files_. If read_ani throws, nothing is
        // stored.
        auto it = files_.find(file);
        if (it == files_.end())
            it = files_.emplace(file, game::read_ani(dir_ / (file + ".ANI"))).first;
        // The first sequence with this name and at least one step wins. Empty sequences are
        // skipped.
        for (const auto& s : it->second.sequences) {
            if (s.name != seq || s.steps.empty()) continue;
            // For a 4-step sequence, k = 5 picks step 1.
            const auto& step = s.steps[static_cast<std::size_t>(k) % s.steps.size()];
            // A step with a negative frame index ends the search and reaches the throw below.
            if (step.frame < 0) break;
            if (dx) *dx = step.dx;
            if (dy) *dy = step.dy;
            // The reference points into files_. It stays valid when later files are added, because
            // std::map does not move its elements.
            return it->second.frames[step.frame];
        }
        throw std::runtime_error(file + ".ANI has no sequence '" + seq + "'");
    }

private:
    std::filesystem::path dir_;
    std::map<std::string, game::AniFile> files_;
};

}  // namespace

game::RgbaImage render_board_scene(const std::filesystem::path& install,
                                   const std::string& data_folder, int stage) {
    const std::filesystem::path data = install / data_folder;
    const std::string n = std::to_string(stage);
    Scene scene;
    Sprites sprites(data / "ANI");
    // The field is drawn first, at the origin, so every sprite lands on top of it.
    scene.draw(game::read_pcx(data / "RES" / ("FIELD" + n + ".PCX")), 0, 0);

    // Sprites stand with their hotspot on an anchor: a tile's anchor is (40 c + 40, 36 r + 103).
    auto at_tile = [&](const game::AnimFrame& f, int col, int row, int dx = 0, int dy = 0) {
        // For example, column 4 and row 4 give the anchor (200, 247). A frame with hotspot (20,
        // 30) is then drawn at (180, 217).
        scene.draw(f.image, 40 * col + 40 + dx - f.hotspot_x, 36 * row + 103 + dy - f.hotspot_y);
    };
    game::Scheme basic = game::read_scheme(install / "DATA" / "SCHEMES" / "BASIC.SCH");
    // The loops stop at 11 rows and 15 columns, or earlier when the scheme is smaller.
    for (int r = 0; r < 11 && r < static_cast<int>(basic.rows.size()); ++r) {
        for (int c = 0; c < 15 && c < static_cast<int>(basic.rows[r].size()); ++c) {
            char t = basic.rows[r][c];
            // Bricks are left out of the block of columns 2–8 by rows 2–6, and out of row 8 from
            // column 2 on. This keeps the sprites placed there visible. Solid tiles are drawn
            // everywhere.
            bool cleared = (c >= 2 && c <= 8 && r >= 2 && r <= 6) || (r == 8 && c >= 2);
            if (t == '#') at_tile(sprites.frame("TILES" + n, "tile " + n + " solid", 0), c, r);
            if (t == ':' && !cleared)
                at_tile(sprites.frame("TILES" + n, "tile " + n + " brick", 0), c, r);
        }
    }
    // An explosion: centre, arms and tips, drawn 18 pixels up plus the frames' offsets.
    auto flame = [&](const std::string& piece, int col, int row) {
        int dx = 0, dy = 0;
        // Every piece uses frame 2 of its sequence, and that step's offsets are added to the
        // anchor.
        const auto& f = sprites.frame("MFLAME", "flame " + piece + " green", 2, &dx, &dy);
        at_tile(f, col, row, dx, dy - 18);
    };
    flame("center", 4, 4);
    flame("midwest", 3, 4);
    flame("tipwest", 2, 4);
    flame("mideast", 5, 4);
    flame("tipeast", 6, 4);
    flame("midnorth", 4, 3);
    flame("tipnorth", 4, 2);
    flame("midsouth", 4, 5);
    flame("tipsouth", 4, 6);
    at_tile(sprites.frame("XBRICK" + n, "flame brick " + n, 5), 6, 3);
    at_tile(sprites.frame("BOMBS", "bomb regular green", 0), 6, 2);
    at_tile(sprites.frame("BOMBS", "bomb jelly green", 1), 8, 2);
    at_tile(sprites.frame("TRIGANIM", "bomb trigger green", 0), 8, 4);
    at_tile(sprites.frame("DUDS", "bomb regular green dud", 1), 8, 6);
    const char* powers[6] = {"bomb", "flame", "kicker", "skate", "punch", "disease"};
    // Power-ups sit on row 8 at the even columns 2 to 12. The extras fill the odd columns 3 to 9
    // between them.
    for (int i = 0; i < 6; ++i)
        at_tile(sprites.frame("POWERS", std::string("power ") + powers[i], 0), 2 + 2 * i, 8);
    at_tile(sprites.frame("CONVEYOR", "extra conveyor east", 0), 3, 8);
    at_tile(sprites.frame("EXTRAS", "extra arrow north", 0), 5, 8);
    at_tile(sprites.frame("EXTRAS", "extra warp 1", 0), 7, 8);
    at_tile(sprites.frame("EXTRAS", "extra trampoline", 0), 9, 8);
    // Players stand on their tiles with a shadow under them; rovers likewise.
    const char* facings[4] = {"south", "east", "west", "north"};
    // Four walkers stand at columns 2, 4, 6 and 8 on row 6. Each uses a different facing and frame
    // index i, and its shadow is drawn first.
    for (int i = 0; i < 4; ++i) {
        at_tile(sprites.frame("SHADOW", "shadow", 0), 2 + 2 * i, 6);
        at_tile(sprites.frame("WALK", std::string("walk ") + facings[i], i), 2 + 2 * i, 6);
    }
    at_tile(sprites.frame("SHADOW", "shadow", 0), 2, 2);
    at_tile(sprites.frame("STAND", "stand south", 0), 2, 2);
    at_tile(sprites.frame("ALIENS1", "rover east", 0), 10, 8);
    at_tile(sprites.frame("ALIENS1", "ghost west", 0), 12, 8);
    // The round clock at its default place, and the hurry sign centred on the screen.
    int x = 525;
    // These are frame indices into the font sequence. Each digit is placed right after the
    // previous one's width plus 4 pixels.
    for (int digit : {1, 10, 3, 7}) {
        const auto& f = sprites.frame("KFONT", "numeric font", digit);
        scene.draw(f.image, x, 36);
        x += f.image.width + 4;
    }
    const auto& hurry = sprites.frame("HURRY", "hurry", 0);
    // The hotspot is put on the screen centre and then moved 150 pixels down.
    scene.draw(hurry.image, 320 - hurry.hotspot_x, 240 - hurry.hotspot_y + 150);
    return std::move(scene.image());
}

}  // namespace zephon::tools
