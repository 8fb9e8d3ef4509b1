#pragma once
// The text files of the generated installation: messages, the value and sound lists,
// schemes, board extras, campaigns and the help pages.
#include <string>
#include <utility>
#include <vector>

namespace zephon::tools {

// A named text file: its name (file name only) and its content.
using TextFile = std::pair<std::string, std::string>;

std::string messages_text();
std::string value_list_text();
std::vector<TextFile> scheme_files();      // "BASIC.SCH" first
std::string board_extras_text(int stage);  // "EXTRA<stage>.RES"
std::vector<TextFile> campaign_files();    // "*.CAM" of the game folder
std::vector<TextFile> help_pages();        // "*.QF" of the game folder
// Picture names the help pages show inline (each needs its ".PCX" in "DATA/RES").
std::vector<std::string> help_page_pictures();

}  // namespace zephon::tools
