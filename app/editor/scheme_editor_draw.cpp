// Drawing an editing session: backdrop, board, pointer, starts, status line and prompts.
#include <algorithm>
#include <cstdio>

#include "app/editor/scheme_editor_session.h"
#include "app/screens/scheme_file_picker.h"
#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace {

// Board origin and cell size in pixels. board_column and board_row in the input code divide by the
// same 20, 68, 40 and 36, so the two must change together.
constexpr float kBoardX = 20, kBoardY = 68, kCellW = 40, kCellH = 36;

// Text is drawn only when a font with glyphs is loaded; the board and the starts are drawn without
// one.
bool has_glyphs(const BitmapFont* font) { return font != nullptr && !font->glyphs.empty(); }

void outline(SDL_Renderer* renderer, SDL_FRect rect, std::uint8_t r, std::uint8_t g,
             std::uint8_t b) {
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderRect(renderer, &rect);
}

const char* brush_name(std::int32_t brush) {
    switch (brush) {
    case 1: return "SOLID";
    case 2: return "BRICK";
    default: return "BLANK";
    }
}

}  // namespace

// Places the first frame so that its hotspot lands on (x, y): a hotspot of (20,35) drawn at
// (40,103) puts the top-left corner at (20,68). It returns false when nothing was drawn, so
// callers can draw a fallback instead.
bool draw_first_frame(SDL_Renderer* renderer, const FrameList& frames, float x, float y) {
    if (frames.empty() || frames.front().texture == nullptr) return false;
    const SpriteFrame& frame = frames.front();
    const SDL_FRect rect{x - static_cast<float>(frame.hotspot_x),
                         y - static_cast<float>(frame.hotspot_y), static_cast<float>(frame.width),
                         static_cast<float>(frame.height)};
    SDL_RenderTexture(renderer, frame.texture, nullptr, &rect);
    return true;
}

void SchemeEditor::draw(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    // The open power-up panel replaces the whole board view.
    if (panel_open) {
        panel.draw(renderer);
        return;
    }
    draw_backdrop_picture(renderer, store, backdrop);
    draw_board(renderer);
    // The brush preview follows the mouse only when all three tile sets are loaded. Brush 1 shows
    // solid, brush 2 brick and anything else blank, the same mapping brush_name uses.
    const bool tiles = !blank_tile.empty() && !solid_tile.empty() && !brick_tile.empty();
    if (tiles) {
        const FrameList& pointer = brush == 1 ? solid_tile : brush == 2 ? brick_tile : blank_tile;
        draw_first_frame(renderer, pointer, mouse_x, mouse_y);
    }
    draw_starts(renderer);
    if (!has_glyphs(font)) return;
    draw_status(renderer);
    draw_prompt(renderer);
}

void SchemeEditor::draw_board(SDL_Renderer* renderer) const {
    const bool tiles = !blank_tile.empty() && !solid_tile.empty() && !brick_tile.empty();
    for (std::int32_t r = 0; r < doc.height; ++r) {
        for (std::int32_t c = 0; c < doc.width; ++c) {
            const CellKind kind = doc.cell(c, r);
            const float x = kBoardX + kCellW * static_cast<float>(c);
            const float y = kBoardY + kCellH * static_cast<float>(r);
            // Without tiles each cell is a flat colour, drawn one pixel smaller than its slot to
            // leave a grid line.
            if (!tiles) {
                switch (kind) {
                case CellKind::Solid: SDL_SetRenderDrawColor(renderer, 120, 120, 130, 255); break;
                case CellKind::Brick: SDL_SetRenderDrawColor(renderer, 150, 90, 40, 255); break;
                default: SDL_SetRenderDrawColor(renderer, 40, 90, 40, 255); break;
                }
                const SDL_FRect cell{x, y, kCellW - 1, kCellH - 1};
                SDL_RenderFillRect(renderer, &cell);
                continue;
            }
            // Tiles are anchored at the cell's bottom centre: x + 20 and y + 35. The blank tile
            // goes down first as ground under any solid or brick tile.
            const float ax = x + kCellW / 2, ay = y + kCellH - 1;
            draw_first_frame(renderer, blank_tile, ax, ay);
            if (kind == CellKind::Solid) draw_first_frame(renderer, solid_tile, ax, ay);
            if (kind == CellKind::Brick) draw_first_frame(renderer, brick_tile, ax, ay);
        }
    }
}

void SchemeEditor::draw_starts(SDL_Renderer* renderer) const {
    for (int j = 0; j < 10; ++j) {
        const SchemeStartPos& s = doc.starts[static_cast<std::size_t>(j)];
        const auto x = static_cast<float>(s.x), y = static_cast<float>(s.y);
        const bool ring =
            draw_first_frame(renderer, s.team ? ring_on : ring_off, 40 * x + 40, 36 * y + 103);
        if (has_glyphs(font)) {
            std::uint8_t rgb[3] = {255, 255, 255};
            if (store != nullptr) {
                for (int k = 0; k < 3; ++k) {
                    // Each tint channel is divided by 3 and capped at 31, then v*8 + v/4 spreads
                    // the result over 0-255. A tint of 90 gives v = 30 and 247, and v = 31 gives
                    // 255.
                    const int v = std::min(31, store->tints[static_cast<std::size_t>(j)][k] / 3);
                    rgb[k] = static_cast<std::uint8_t>(v * 8 + v / 4);
                }
            }
            font->draw(renderer, std::to_string(j + 1), 40 * x + 20, 36 * y + 67,
                       TextStyle{rgb[0], rgb[1], rgb[2], 1.0f});
        }
        // Without ring sprites a box marks the start: yellow for a team member, white otherwise.
        if (!ring) {
            const SDL_FRect box{40 * x + 24, 36 * y + 72, 32, 28};
            if (s.team) {
                outline(renderer, box, 255, 255, 0);
            } else {
                outline(renderer, box, 255, 255, 255);
            }
        }
        // The currently selected start gets an extra inner box.
        if (j == start) outline(renderer, {40 * x + 26, 36 * y + 74, 28, 24}, 255, 220, 80);
    }
}

void SchemeEditor::draw_status(SDL_Renderer* renderer) const {
    char line[160];
    const SchemeStartPos& s = doc.starts[static_cast<std::size_t>(start)];
    // snprintf cuts the line to the 160-byte buffer, so a long name is truncated. The start is
    // shown counting from 1.
    std::snprintf(line, sizeof line, "BRUSH:%s  START:%d%s  DENSITY:%d  NAME:%s", brush_name(brush),
                  start + 1, s.team ? "[T]" : "", doc.density,
                  doc.name.empty() ? "(none)" : doc.name.c_str());
    font->draw(renderer, line, 20, 5, TextStyle{});
    font->draw(renderer,
               "1/2/3 BRUSH  TAB CYCLE  CTRL+F FILL  CTRL+B RESET  0 TILESET  +/- START  T TEAM  "
               "D DENSITY  N NAME  P POWERUPS  ESC SAVE/EXIT",
               20, 460, TextStyle{160, 160, 160, 1.0f});
}

void SchemeEditor::draw_prompt(SDL_Renderer* renderer) const {
    static const std::string done = "Done", cancel = "Cancel";
    const UiContext ui{renderer, font};
    if (prompt == DensityPrompt || prompt == NamePrompt) {
        // Labels come from the text table when a store is present, otherwise from the fallbacks
        // given here.
        const std::string label =
            prompt == DensityPrompt ? text(739, "DENSITY (0-100):") : text(728, "NAME:");
        // The box shows input, the text being typed, not the document's value.
        draw_text_input_box(ui, 180, DialogText{&label, &input, &done, &cancel});
    } else if (prompt != NoPrompt) {
        draw_question(renderer);
    }
}

void SchemeEditor::draw_question(SDL_Renderer* renderer) const {
    std::string question;
    std::string second;
    if (prompt == SaveQuestion) {
        question = text(735, "Save changes to this scheme?");
        // The save question takes its second line from text 95; the fill and reset questions take
        // theirs from text 97.
        second = text(95, "");
    } else {
        question = prompt == FillQuestion ? text(760, "Fill the whole board with the brush?")
                                          : text(740, "Reset the board to a blank scheme?");
        second = text(97, "");
    }
    const std::string yes = text(26, " Yes "), no = text(25, " No ");
    // Without a store the box is drawn with no panel picture.
    const Picture* panel_picture = store != nullptr ? &store->picture("WINZ") : nullptr;
    draw_choice_box(UiContext{renderer, font}, panel_picture,
                    DialogText{&question, &second, &yes, &no},
                    OutlineColours{240, 248, 252, 0, 0, 0});
}

}  // namespace zephon::game
