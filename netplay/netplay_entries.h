#pragma once
// The netplay front end's entries as the application shell calls them; the program's entry
// hands them to the application object.
#include "app/netplay_seams.h"

namespace zephon::game {

NetplayEntries netplay_entries();

}  // namespace zephon::game
