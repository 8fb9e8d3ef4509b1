#pragma once
// The random backdrop picture behind the scheme editor and netplay's waiting screen.
#include <cstdint>
#include <string>

namespace zephon::game {

struct ValueTable;

// Steps the seed (x 1664525 + 1013904223) and names "GLUE" with (seed >> 16) mod n, n being
// element 0 of value list 16 (7 when absent, at least 1).
std::string glue_backdrop_name(std::uint32_t& seed, const ValueTable& values);

}  // namespace zephon::game
