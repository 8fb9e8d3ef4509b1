#pragma once
// Finding a scheme of the installation by name, the way the options and round lists name
// schemes: a file stem, possibly with an extension, in any case.
#include <filesystem>
#include <string>

#include "data/texts/scheme.h"

namespace zephon::game {

// The installation's scheme folder "DATA/SCHEMES" with each part found without regard to
// case; a part that does not exist keeps that upper-case spelling, so creating the result
// never makes a second tree beside an existing "Data".
std::filesystem::path scheme_folder(const std::filesystem::path& install);

// Looks in install/"DATA"/"SCHEMES" for a ".SCH" file whose stem equals `name` cut at
// its last '.', without regard to case, and reads it into `out`. False (and `out`
// untouched) when no file matches or the folder cannot be opened. A matching entry whose
// status cannot be read (a link loop, say) is skipped. Errors while listing the folder
// (std::filesystem::filesystem_error) and errors of read_scheme pass to the caller.
bool find_scheme(Scheme& out, const std::filesystem::path& install, const std::string& name);

}  // namespace zephon::game
