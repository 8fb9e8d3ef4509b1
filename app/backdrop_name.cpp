/*
 * Advances the caller's seed in place, so successive calls step through the sequence, and names
 * one of the GLUE backdrop pictures.
 */
#include "app/backdrop_name.h"

#include "data/texts/res_table.h"

namespace zephon::game {

std::string glue_backdrop_name(std::uint32_t& seed, const ValueTable& values) {
    seed = seed * 1664525u + 1013904223u;
    std::int64_t n = values.list_value(16, 0, 7);
    if (n < 1) n = 1;
    return "GLUE" + std::to_string(static_cast<std::int64_t>(seed >> 16) % n);
}

}  // namespace zephon::game
