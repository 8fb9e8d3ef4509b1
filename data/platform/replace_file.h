#pragma once
// Replacing one of the program's own files in the game folder without ever leaving a
// half-written file behind.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zephon::game {

// What became of a replacement. `created` tells the two kinds of failure apart: false when
// the new file could not even be started (the target may not be replaced, or no temporary
// file could be made beside it), true when its text could not be written or put in place.
// `reason` holds the system's words for the failure ("No space left on device").
struct ReplaceResult {
    bool ok = false;
    bool created = false;
    std::string reason;
};

// Writes `content` to a temporary file beside `target`, puts it on the disk and renames
// it over `target`, so the file holds either its old or its new text whatever happens.
// A link is followed and its destination replaced. Refuses a folder and a read-only
// file (the user's way of keeping it as it is). On any failure `target` is untouched and
// no temporary file is left. The temporary files that earlier saves of `target` left when
// they were killed midway (those older than ten minutes) are removed on the way.
ReplaceResult replace_file_contents(const std::filesystem::path& target, std::string_view content);

// Whether a replacement of `target` could make its temporary file beside it (beside the
// link's destination when `target` is a link): the system's error when it could not
// (EACCES in a folder only an administrator may change, EROFS on a read-only disk), none
// when it could. The trial file is removed at once.
std::error_code try_file_beside(const std::filesystem::path& target);

// A path as narrow text for messages; never throws.
std::string path_text(const std::filesystem::path& path);

}  // namespace zephon::game
