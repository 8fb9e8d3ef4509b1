// libFuzzer target: the text readers (schemes, value and sound lists, messages, campaigns,
// pages, board extras, options.ini) on the same input. A scheme and an options.ini that
// read must read back the same after they are written.
#include <sstream>
#include <stdexcept>
#include <string>

#include "data/settings/ini_lines.h"
#include "data/settings/options_ini.h"
#include "data/settings/text_lines.h"
#include "data/texts/board_extras.h"
#include "data/texts/campaign.h"
#include "data/texts/messages.h"
#include "data/texts/res_table.h"
#include "data/texts/rich_text.h"
#include "data/texts/scheme.h"
#include "tests/fuzz/fuzz_shape.h"

namespace {

using namespace zephon;

void check_scheme(const std::string& text) {
    game::Scheme first;
    try {
        first = game::parse_scheme(text, "f.sch");
    } catch (const std::runtime_error&) {
        return;
    }
    // Written back, every start carries its flag; nothing else may change.
    game::Scheme expected = first;
    for (game::SchemeStart& start : expected.starts) start.has_flag = true;
    const game::Scheme again = game::parse_scheme(game::format_scheme(first), "f.sch");
    fuzz::require(again == expected, "scheme read back differs");
}

void check_options(const std::string& text) {
    const std::vector<std::string> lines = game::split_text_lines(text);
    const game::OptionsIni first = game::parse_options_lines(lines);
    game::IniLines ini{lines};
    ini.set_options(first);
    std::string written;
    for (const std::string& line : ini.lines) written += line + "\n";
    fuzz::require(game::parse_options_lines(game::split_text_lines(written)) == first,
                  "options.ini read back differs");
}

void check_tables(const std::string& text) {
    game::parse_value_table(text, "VALUELST.RES");
    game::parse_sound_list(text, "SOUNDLST.RES");
    {
        std::istringstream in(text);
        game::TextTable messages;
        game::parse_message_lines(in, messages);
    }
    {
        std::istringstream in(text);
        game::Campaign campaign;
        game::parse_campaign_lines(in, campaign);
    }
    for (const game::BoardExtra& e : game::parse_board_extras(text, 15, 11)) {
        fuzz::require(e.x >= 0 && e.x < 15 && e.y >= 0 && e.y < 11, "extra outside the board");
    }
    try {
        const game::RichText page =
            game::parse_rich_text(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        for (const auto& line : page.lines) {
            std::size_t length = 0;
            for (const game::RichTextRun& run : line) length += run.text.size();
            // Tabs may carry an expanded line three spaces past its 255 characters.
            fuzz::require(length <= 258, "page line too long");
        }
    } catch (const std::runtime_error&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_scheme(text);
    check_options(text);
    check_tables(text);
    return 0;
}
