/*
 * Applies one navigation key to a scrolled list's view. Only Up and Down move the cursor; Home,
 * End, Page Up and Page Down change only the top entry.
 */
#include "netplay/list_nav.h"

#include <algorithm>

namespace zephon::game {

std::uint8_t list_nav_key(int* view, int key, int visible, int count) {
    int& first = view[0];
    int& cursor = view[1];
    const int last_first = count - visible;  // the top entry when the list is at its end
    switch (key) {
    case kNavAccept: return 1;
    case kNavBack: return 2;
    case kNavUp:
        if (cursor > 0) {
            --cursor;
        } else if (first > 0) {
            --first;
        }
        break;
    case kNavDown:
        // Example: 10 entries, 4 rows, first 6, cursor 3. The cursor is on the bottom row and 6 +
        // 4 is not below 10, so Down changes nothing.
        if (cursor < visible - 1 && cursor < count - 1) {
            ++cursor;
        } else if (first + visible < count) {
            ++first;
        }
        break;
    case kNavHome:
        if (first > 0) first = 0;
        break;
    case kNavEnd:
        // When count is below visible, last_first is negative, so End and Page Down leave first
        // alone.
        if (first < last_first) first = last_first;
        break;
    case kNavPageUp:
        if (first > 0) first = std::max(0, first - visible);
        break;
    case kNavPageDown:
        if (first < last_first) first = std::min(last_first, first + visible);
        break;
    default: break;
    }
    return 0;
}

}  // namespace zephon::game
