#pragma once
// Where the settings files ("options.ini", "nodename.ini") are read and saved. They live in
// the installation, beside the game's files, as the 1997 game kept them. An installation
// whose folder takes no new files (one under Program Files, which only an administrator
// may change, or on a read-only disk) would lose every change the player makes; there the
// player's own copy is kept in the user's settings folder instead and read first from then
// on, as Windows did for the 1997 game (its writes under Program Files went to the user's
// own "VirtualStore" copies, which it then read first).
#include <filesystem>

namespace zephon::game {

// The player's own copy of `installed`, a settings file of an installation:
// <user_dir>/OpenQuillfire/<the installation folder's full path>/<file name>, the path's
// root made a plain folder name ("C:" gives "C", "//server" gives "server"), so that each
// installation keeps settings of its own. Empty when `user_dir` is empty.
std::filesystem::path own_settings_copy(const std::filesystem::path& installed,
                                        const std::filesystem::path& user_dir);

// The file to read for `installed`: the player's own copy when there is one, else
// `installed` itself.
std::filesystem::path settings_file_to_read(const std::filesystem::path& installed);

// The file a save of `installed` goes to: the player's own copy when there is one;
// `installed` while its folder takes new files (or the system names no user folder);
// otherwise the own copy, begun here as a copy of `installed` (when that exists) so that
// the lines the program keeps for the 1997 game stay with it, and logged once. Throws
// std::runtime_error, naming the file, when the copy cannot be begun.
std::filesystem::path settings_file_to_write(const std::filesystem::path& installed);

}  // namespace zephon::game
