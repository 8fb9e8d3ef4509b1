#pragma once
// Boards for tests, drawn as 11 rows of 15 characters:
//   '.' empty   ':' brick   '#' solid
//   '0'..'9'    start tile of that seat (on an empty tile)
//   '^' '>' 'v' '<'   arrow pointing up, right, down, left
//   'U' 'R' 'D' 'L'   conveyor running up, right, down, left
//   'T' trampoline    'W' warp (leading to itself; set warp_cols/warp_rows to aim it)
// Seats drawn take part; every other seat is disabled. The player count is the highest
// seat drawn plus one.

#include <functional>
#include <initializer_list>
#include <string_view>

#include "sim/match_config.h"
#include "sim/world.h"

namespace zephon::sim::test {

struct PictureOptions {
    // By default nothing is hidden under bricks and the start freeze is off, so that a
    // test sees exactly the board it drew from the first tick on.
    bool hidden_powerups = false;
    bool start_freeze = false;
};

// Throws std::invalid_argument for a picture of the wrong size or an unknown character.
MatchConfig board_config(std::initializer_list<std::string_view> rows, PictureOptions options = {});

// A 15 x 11 board framed by nothing: all empty, seats 0 and 1 in opposite corners.
MatchConfig open_two_seat_config(PictureOptions options = {});
// The same board with seat 0 on the given tile instead (seat 1 stays bottom right).
MatchConfig open_two_seat_config(int column, int row, PictureOptions options = {});
// The open board with seat 0 in the middle, on (7, 5).
MatchConfig centred_seat_config(PictureOptions options = {});

// A World built from a configuration; `adjust` may change the configuration first.
World world_from(MatchConfig config, const std::function<void(MatchConfig&)>& adjust = nullptr);

}  // namespace zephon::sim::test
