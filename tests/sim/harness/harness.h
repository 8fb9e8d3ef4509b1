#pragma once
// Everything the simulation tests share: board pictures, input scripts, event matchers
// and the per-tick invariant checks.

#include "tests/sim/harness/board_picture.h"
#include "tests/sim/harness/event_matchers.h"
#include "tests/sim/harness/input_script.h"
#include "tests/sim/harness/invariants.h"
