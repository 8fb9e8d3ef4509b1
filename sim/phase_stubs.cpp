// Placeholders for rules that are written in their own files. Each one is removed from
// here when its real definition lands, so the library links at every stage.

#include "sim/phases.h"

namespace zephon::sim {

}  // namespace zephon::sim
