/*
 * Charges each connection only for the bytes beyond its own share: change swaps that excess into
 * the pool counter used_ and refuses growth past pool_, while held_ totals all bytes.
 */
#include "tools/standin/memory_budget.h"

namespace zephon::standin {

MemoryBudget::MemoryBudget(std::size_t own_bytes, std::size_t pool_bytes)
    : own_(own_bytes), pool_(pool_bytes) {}

std::size_t MemoryBudget::beyond_own(std::size_t held) const {
    return held > own_ ? held - own_ : 0;
}

bool MemoryBudget::change(std::size_t before, std::size_t after) {
    const std::size_t released = beyond_own(before);
    const std::size_t wanted = beyond_own(after);
    const std::size_t others = used_ - released;
    if (wanted > released && wanted > pool_ - others) return false;
    used_ = others + wanted;
    held_ = held_ - before + after;
    return true;
}

}  // namespace zephon::standin
