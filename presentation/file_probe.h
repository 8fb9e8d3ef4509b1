#pragma once
// The existence test every optional file goes through before it is read. Absence is an
// ordinary answer; any other failure of the test is an error the caller treats like a read
// error of that file.
#include <filesystem>

namespace zephon::game {

// Whether the file or folder exists, its name resolved without regard to case first.
// "Not found", "not a directory" and "name too long" answer false, silently. Any other
// failure throws std::filesystem::filesystem_error for the operation "exists" and the path.
bool probe_exists(const std::filesystem::path& path);

}  // namespace zephon::game
