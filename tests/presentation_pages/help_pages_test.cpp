// The help pages of the generated installation as a newcomer reads them: every picture keeps
// clear of the text, none is cut on the first screen of its page, no line runs past the
// column, and the controls page teaches the keys the program binds by default.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/texts/messages.h"
#include "presentation/input/key_bindings.h"
#include "presentation/text/text_view.h"
#include "tests/presentation_pages/page_fixture.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
    bool meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct PageLayout {
    std::vector<Box> text;      // per text run with ink, at scroll 0
    std::vector<Box> pictures;  // at scroll 0, unclipped
    std::vector<int> text_line, picture_line;
};

// Where the view puts each run of a page at scroll 0 (the rules of TextView::draw_line).
PageLayout lay_out(const TextView& view, AssetStore& store, const BitmapFont& font) {
    PageLayout out;
    const int lh = view.line_height();
    for (std::size_t i = 0; i < view.lines.lines.size(); ++i) {
        const int y = TextView::kTop + static_cast<int>(i) * lh;
        int pen = TextView::kColumnX;
        for (const RichTextRun& run : view.lines.lines[i]) {
            if (!run.is_image) {
                const int w = font.text_width(run.text);
                if (run.text.find_first_not_of(' ') != std::string::npos) {
                    out.text.push_back({pen, y, pen + w, y + lh});
                    out.text_line.push_back(static_cast<int>(i));
                }
                pen += w;
                continue;
            }
            const Picture& p =
                run.text == "OPENQF_AUTHOR" ? store.author_photo() : store.inline_picture(run.text);
            EXPECT_NE(p.texture, nullptr) << run.text;
            if (p.texture == nullptr) continue;
            const int top = y - (p.height - lh) / 2;
            out.pictures.push_back({pen, top, pen + p.width, top + p.height});
            out.picture_line.push_back(static_cast<int>(i));
            pen += p.width;
        }
    }
    return out;
}

TEST(HelpPages, PicturesKeepClearOfTheTextAndNothingIsCut) {
    testing::PageFixture page;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::sample_install(false))) {
        if (entry.path().extension() == ".QF") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names,
              (std::vector<std::string>{"BASICS", "CREDITS", "INPUT", "NETWORK", "POWERUPS"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TextView view(page.store.get(), &page.font);
        view.load(name);
        ASSERT_FALSE(view.lines.lines.empty());
        const PageLayout at0 = lay_out(view, *page.store, page.font);
        const int lh = view.line_height();
        for (const Box& t : at0.text) EXPECT_LE(t.right, TextView::kRightLimit) << t.top;
        for (std::size_t p = 0; p < at0.pictures.size(); ++p) {
            const Box& pic = at0.pictures[p];
            EXPECT_LE(pic.right, TextView::kRightLimit)
                << "picture on line " << at0.picture_line[p];
            // On the page's first screen a picture is whole or wholly out of the band.
            const bool out_of_band =
                pic.bottom <= TextView::kTop || pic.top >= TextView::kBandBottom;
            EXPECT_TRUE(out_of_band ||
                        (pic.top >= TextView::kTop && pic.bottom <= TextView::kBandBottom))
                << "picture on line " << at0.picture_line[p] << " spans " << pic.top << ".."
                << pic.bottom;
        }
        // At every scroll position, no visible part of a picture covers a visible line's text.
        for (int scroll = 0; scroll <= view.max_scroll(); ++scroll) {
            const int shift = scroll * lh;
            for (std::size_t p = 0; p < at0.pictures.size(); ++p) {
                Box pic = at0.pictures[p];
                pic.top = std::max(pic.top - shift, TextView::kTop);
                pic.bottom = std::min(pic.bottom - shift, TextView::kBandBottom);
                if (pic.top >= pic.bottom) continue;
                for (std::size_t t = 0; t < at0.text.size(); ++t) {
                    const int row = at0.text_line[t] - scroll;
                    if (row < 0 || row >= view.page()) continue;
                    Box text = at0.text[t];
                    text.top -= shift;
                    text.bottom -= shift;
                    EXPECT_FALSE(pic.meets(text))
                        << "scroll " << scroll << ": picture on line " << at0.picture_line[p]
                        << " covers line " << at0.text_line[t];
                }
            }
        }
    }
}

// "<action>: <key>" pairs under "KEYBOARD PLAYER <n>", the actions named as the key
// definitions screen names them.
TEST(HelpPages, TheControlsPageTeachesTheDefaultKeys) {
    const std::filesystem::path root = test::sample_install(false);
    const TextTable messages = read_messages(root / "MESSAGES.TXT");
    std::map<std::string, int> slot_of;
    for (int slot = 0; slot < 6; ++slot) slot_of[messages.entries.at(1120 + slot)] = slot;
    const std::map<std::string, int> scancode_of = {
        {"Up arrow", 82},   {"Right arrow", 79}, {"Down arrow", 81},
        {"Left arrow", 80}, {"Space", 44},       {"Enter", 40},
    };
    auto scancode = [&](const std::string& name) {
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return 4 + (name[0] - 'A');
        const auto found = scancode_of.find(name);
        return found == scancode_of.end() ? -1 : found->second;
    };

    const RichText page = read_rich_text_file(root / "INPUT.QF");
    std::map<int, PlayerKeys> taught;
    std::map<int, int> pairs;
    int player = -1;
    for (const auto& line : page.lines) {
        std::string text;
        for (const RichTextRun& run : line) text += run.is_image ? "" : run.text;
        if (text.rfind("KEYBOARD PLAYER ", 0) == 0) {
            player = std::stoi(text.substr(16)) - 1;
            taught[player].fill(-1);
            continue;
        }
        if (player < 0 || text.find(':') == std::string::npos) {
            player = -1;
            continue;
        }
        // Pairs stand three blanks apart; the leading tab became blanks too.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find("   ", at);
            if (end == std::string::npos) end = text.size();
            const std::string item = text.substr(at, end - at);
            at = text.find_first_not_of(' ', end);
            if (at == std::string::npos) at = text.size();
            if (item.empty()) continue;
            const std::size_t colon = item.find(": ");
            ASSERT_NE(colon, std::string::npos) << item;
            const std::string action = item.substr(0, colon);
            ASSERT_TRUE(slot_of.count(action)) << "'" << action << "' in: " << text;
            taught[player][static_cast<std::size_t>(slot_of[action])] =
                scancode(item.substr(colon + 2));
            ++pairs[player];
        }
    }
    ASSERT_EQ(taught.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(pairs[p], 6) << "player " << p + 1;
        EXPECT_EQ(taught[p], default_player_keys(p)) << "player " << p + 1;
    }
}

// One "Name: what it does" line per power-up icon, the icons being drawn in one picture.
TEST(HelpPages, ThePowerUpsPageExplainsEveryIcon) {
    const RichText page = read_rich_text_file(test::sample_install(false) / "POWERUPS.QF");
    int explained = 0;
    for (const auto& line : page.lines) {
        for (const RichTextRun& run : line)
            explained += !run.is_image && run.text.find(": ") != std::string::npos;
    }
    EXPECT_EQ(explained, kPowerupIcons);
}

}  // namespace
}  // namespace zephon::game
