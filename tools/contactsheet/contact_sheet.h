#pragma once
// Renders one overview image of an installation: for every animation file its sequences'
// first frames, then every picture (full-screen pictures at half size), each labelled.
// Everything is read through the program's own decoders, so the sheet shows what the game
// would show. Files that fail to decode are listed in red with the decoder's message.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zephon::tools {

struct ContactSheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width x height x 3
    int files_read = 0;
    std::vector<std::string> failures;  // "<file>: <error>"
};

// `data_folder` is "DATA" or "DATA_HD" under the installation.
ContactSheet render_contact_sheet(const std::filesystem::path& install,
                                  const std::string& data_folder);

}  // namespace zephon::tools
