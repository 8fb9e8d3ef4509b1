#pragma once
// The text files of the generated installation: messages, the value and sound lists,
// schemes, board extras and campaigns (the help pages are in help_pages.h).
#include <string>
#include <utility>
#include <vector>

namespace zephon::tools {

// A named text file: its name (file name only) and its content.
using TextFile = std::pair<std::string, std::string>;

std::string messages_text();
// The text the sample gives a message number; empty when it gives none.
std::string message_text(int id);
std::string value_list_text();
std::vector<TextFile> scheme_files();      // "BASIC.SCH" first
std::string board_extras_text(int stage);  // "EXTRA<stage>.RES"
std::vector<TextFile> campaign_files();    // "*.CAM" of the game folder

}  // namespace zephon::tools
