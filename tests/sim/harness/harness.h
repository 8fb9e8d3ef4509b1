#pragma once
// Everything the simulation tests share: board pictures, input scripts, event matchers,
// the per-tick invariant checks and bombs put straight onto the board.

#include "tests/sim/harness/board_picture.h"
#include "tests/sim/harness/event_matchers.h"
#include "tests/sim/harness/input_script.h"
#include "tests/sim/harness/invariants.h"
#include "tests/sim/harness/put_bomb.h"
