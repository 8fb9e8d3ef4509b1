/*
 * Turns a picture of 11 rows of 15 characters into a MatchConfig one cell at a time, throwing on a
 * wrong size or an unknown character. The fixed boards below are built with the same parser.
 * world_from applies an optional change to a configuration before initialising a World from it.
 */
#include "tests/sim/harness/board_picture.h"

#include <stdexcept>
#include <string>

namespace zephon::sim::test {
namespace {

struct SpecialGlyph {
    char glyph;
    std::uint8_t special;
    std::uint8_t direction;
};

// Glyph table for the specials. Each glyph appears once, so at most one entry matches.
constexpr SpecialGlyph kSpecials[] = {
    {'^', kSpecialArrow, 0},    {'>', kSpecialArrow, 1},    {'v', kSpecialArrow, 2},
    {'<', kSpecialArrow, 3},    {'U', kSpecialConveyor, 0}, {'R', kSpecialConveyor, 1},
    {'D', kSpecialConveyor, 2}, {'L', kSpecialConveyor, 3}, {'T', kSpecialTrampoline, 0},
    {'W', kSpecialWarp, 0},
};

}  // namespace

MatchConfig board_config(std::initializer_list<std::string_view> rows, PictureOptions options) {
    if (rows.size() != static_cast<std::size_t>(kRows)) {
        throw std::invalid_argument("board picture needs 11 rows, got " +
                                    std::to_string(rows.size()));
    }
    MatchConfig config;
    // Every seat starts disabled; only the digits in the picture enable one.
    config.enabled.fill(false);
    if (!options.hidden_powerups) config.board_powerups.fill(0);
    if (!options.start_freeze) config.tuning.start_freeze_ticks = 0;

    int highest_seat = -1;
    int row = 0;
    for (std::string_view line : rows) {
        if (line.size() != static_cast<std::size_t>(kColumns)) {
            throw std::invalid_argument("board picture row " + std::to_string(row) +
                                        " needs 15 characters: \"" + std::string(line) + "\"");
        }
        for (int column = 0; column < kColumns; ++column) {
            const char c = line[static_cast<std::size_t>(column)];
            const int i = cell_index(column, row);
            // Every cell's warp target is set to the cell itself before its character is looked
            // at, so a 'W' leads to itself until a test changes it.
            config.warp_cols[i] = static_cast<std::uint8_t>(column);
            config.warp_rows[i] = static_cast<std::uint8_t>(row);
            if (c == '.') continue;
            if (c == ':') {
                config.tiles[i] = kTileBrick;
                continue;
            }
            if (c == '#') {
                config.tiles[i] = kTileSolid;
                continue;
            }
            // The starts list grows to the highest seat drawn. A picture with '0' and '3' gives
            // four entries, leaves seats 1 and 2 at their default and disabled, and sets a player
            // count of 4.
            if (c >= '0' && c <= '9') {
                const int seat = c - '0';
                if (config.starts.size() <= static_cast<std::size_t>(seat))
                    config.starts.resize(static_cast<std::size_t>(seat) + 1);
                config.starts[static_cast<std::size_t>(seat)] = StartTile{column, row};
                config.enabled[static_cast<std::size_t>(seat)] = true;
                if (seat > highest_seat) highest_seat = seat;
                continue;
            }
            bool known = false;
            for (const SpecialGlyph& s : kSpecials) {
                if (s.glyph == c) {
                    config.specials[i] = s.special;
                    config.directions[i] = s.direction;
                    known = true;
                }
            }
            if (!known)
                throw std::invalid_argument(std::string("unknown board picture character '") + c +
                                            "'");
        }
        ++row;
    }
    // A picture with no digits gives a player count of 0.
    config.player_count = highest_seat + 1;
    return config;
}

MatchConfig open_two_seat_config(PictureOptions options) {
    return board_config(
        {
            "0..............",
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            "..............1",
        },
        options);
}

MatchConfig open_two_seat_config(int column, int row, PictureOptions options) {
    MatchConfig config = open_two_seat_config(options);
    // Only the start entry moves; the picture's tile at (0, 0) stays empty.
    config.starts[0] = StartTile{column, row};
    return config;
}

MatchConfig centred_seat_config(PictureOptions options) {
    // With 15 columns and 11 rows this puts seat 0 on (7, 5).
    return open_two_seat_config(kColumns / 2, kRows / 2, options);
}

World world_from(MatchConfig config, const std::function<void(MatchConfig&)>& adjust) {
    // The change runs before init, so it reaches the World as it is built.
    if (adjust) adjust(config);
    World w;
    w.init(config);
    return w;
}

}  // namespace zephon::sim::test
