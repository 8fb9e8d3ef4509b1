#pragma once
// The help pages of the generated installation ("*.QF" of the game folder) and their inline
// pictures. The page view centres a picture on its line and clips it to the text band, so
// the pages leave blank lines around each picture; the drawings and the pages both take
// the pictures' sizes from here to keep the two in step.
#include <string>
#include <string_view>
#include <vector>

#include "tools/makedata/text_files.h"

namespace zephon::tools {

struct HelpPicture {
    const char* name;
    int width;
    int height;
};

// Heights of 11 + 22 k fill whole lines of the sample font (11 pixels) above and below.
inline constexpr HelpPicture kHelpPictures[] = {
    {"QFLOGO", 240, 55}, {"QFKEYS", 300, 77},  {"QFNET", 260, 77},
    {"QFBOMB", 40, 33},  {"QFPOWER", 520, 38},
};

const HelpPicture& help_picture(std::string_view name);

// Lines holding the picture (followed on its line by `text`), with the blank lines it needs
// above and below so that it covers no other line and, opening a page, stays in the band.
std::string picture_block(std::string_view name, std::string_view text = {});

std::vector<TextFile> help_pages();
// Picture names the help pages show inline (each needs its ".PCX" in "DATA/RES").
std::vector<std::string> help_page_pictures();

}  // namespace zephon::tools
