/*
 * Builds the text content of the generated installation's data files as strings: numbered messages
 * with the default player names appended, a value list of ids and values, five board schemes,
 * per-stage board extras and two campaigns. Tables in the anonymous namespace feed small
 * formatters. line() and numbers() shape value-list entries, board() draws a 15 by 11 grid from a
 * cell function and clears the start tiles, and scheme() wraps a grid with starts and power-up
 * rules. kStarts is shared by board(), scheme() and the editor start entries of the value list, so
 * moving a start moves all three. Nothing is written to disk here; callers receive names and
 * contents.
 */
#include "tools/makedata/text_files.h"

#include <array>
#include <cstdio>

namespace zephon::tools {
namespace {

// One numbered text; text points at a string literal, so the whole table can stay constexpr.
struct Message {
    int id;
    const char* text;
};

// Every numbered text the program looks up, in English of our own. Templates keep the
// conversions of the program's built-in fallbacks so that the one value it fills in lands
// where it should.
constexpr Message kMessages[] = {
    {4, "No help files found!"},
    {5, "Online manual disabled."},
    {10, "Are you sure you want to exit?"},
    {25, "\" No \""},  // quoted: the reader trims blanks outside quotes
    {26, "\" Yes \""},
    {27, "\" Ok \""},
    {30, "Round winner: %s"},
    {31, "Player %u score: %u (kills: %d)"},
    {35, "%s WINS THE MATCH!"},
    {36, "PLAYER %u WINS THE MATCH!"},
    {37, "W:%d K:%d"},
    // The results screen fills the team number and appends the wins itself, so this
    // text carries one conversion only.
    {38, "Team %u score:"},
    {40, "GAMEPADS"},
    {41, "Pad %u - %s"},
    {42, "none connected"},
    {45, "Two players cannot share the same controls!"},
    {46, "You need at least two players!"},
    {48, "You need at least two teams!"},
    {50, "Available players:"},
    {51, "Player %u: %s"},
    {95, "NOTE!"},
    {96, "Cannot start the game!"},
    {97, "This cannot be undone."},
    {120, "(Round wins needed to take the match: %u)"},
    {121, "(Kills needed to take the match: %u)"},
    {149, "Random Each Game"},
    {150, "NEW TRADITIONALIST"},
    {151, "CLASSIC GREEN ACRES"},
    {152, "HOCKEY RINK"},
    {153, "ANCIENT EGYPT"},
    {154, "COAL MINE"},
    {155, "BEACH"},
    {156, "ALIENS"},
    {157, "HAUNTED HOUSE"},
    {158, "UNDER THE OCEAN"},
    {159, "DEEP FOREST GREEN"},
    {160, "INNER CITY TRASH"},
    {200, "Loading sounds..."},
    {208, "Wins"},
    {209, "Kills"},
    {210, "Level: %s"},
    {211, "%u needed to win the match (%s)"},
    {220, "OFF"},
    {221, "COMPUTER"},
    {222, "KEYBOARD %u"},
    {223, "GAMEPAD %u"},
    {224, "REMOTE"},
    {230, "TEAM"},
    {250, "Team Play: %s"},
    {251, "Random Start: %s"},
    {252, "Node Name: '%s'"},
    {253, "Conveyor Speed: %s"},
    {254, "Stomped Bombs Detonate: %s"},
    {255, "Win Matches By Kill Total: %s"},
    {256, "Gold Quillfire: %s"},
    {257, "Enclosement Depth: %s"},
    {258, "Scheme File: %s"},
    {259, "Play Time: %s"},
    {260, "Assign Keyboard Player: %s"},
    {261, "Diseases Can Be Destroyed: %s"},
    {262, "Lost net players revert to AIs: %s"},
    {263, "Disable music during gameplay: %s"},
    {264, "Modem:  P:%u  I:%u  B:%u  #:%s"},
    {265, "Define keyboard layouts"},
    {266, "Set Default Network Protocol"},
    {267, "Use Enhanced Memory Model: %s"},
    {280, "Unlimited"},
    {281, "%u:%02u"},
    {295, "Slow"},
    {296, "Medium"},
    {297, "Fast"},
    {315, "None"},
    {316, "A Little"},
    {317, "A Lot"},
    {318, "All the way!"},
    {330, "Press F1 for help"},
    {400, "Debugging information"},
    {401, "Press [Enter] or [Esc] to continue"},
    {405, "Total memory usage: %u"},
    {410, "Audio memory usage: %u"},
    {411, "Audio cache hits: %u"},
    {415, "Network id: %u"},
    {420, "Retransmit rate: %u"},
    {600, "Help pages:"},
    {720, "No scheme files found!"},
    {721, "Choose a scheme file:"},
    {727, "(no name)"},
    {728, "NAME:"},
    {729, "UNNAMED"},
    {735, "Save changes to this scheme?"},
    {736, "Scheme file name (or press <Enter>):"},
    {739, "DENSITY (0-100):"},
    {740, "Clear the board to a blank scheme?"},
    {754, "POWER-UP RULES"},
    {760, "Fill the whole board with the brush?"},
    {762, "Born with:"},
    {764, "Forbidden?"},
    {766, "Override the amount?"},
    {768, "Amount on the board:"},
    {790, "YOU HAVE WON"},
    {791, "ENJOY IT!"},
    {800, "AN EXTRA BOMB"},
    {801, "A LONGER FLAME"},
    {802, "A DISEASE"},
    {803, "THE KICKER"},
    {804, "A PAIR OF SKATES"},
    {805, "THE PUNCH"},
    {806, "THE GRAB"},
    {807, "THE SPOOGE"},
    {808, "THE GOLDEN FLAME"},
    {809, "THE TRIGGER"},
    {810, "JELLY BOMBS"},
    {811, "A NASTY DISEASE"},
    {812, "A SURPRISE"},
    {813, "ABSOLUTELY NOTHING"},
    {850, "BOMB"},
    {851, "FLAME"},
    {852, "DISEASE"},
    {853, "KICKER"},
    {854, "SKATE"},
    {855, "PUNCH"},
    {856, "GRAB"},
    {857, "SPOOGE"},
    {858, "GOLDFLAME"},
    {859, "TRIGGER"},
    {860, "JELLY"},
    {861, "BAD DISEASE"},
    {862, "RANDOM"},
    {1100, "Keyboard layouts"},
    {1105, "Press a key for '%s'"},
    {1110, "Layout %u, %s"},
    {1120, "Move Up"},
    {1121, "Move Right"},
    {1122, "Move Down"},
    {1123, "Move Left"},
    {1124, "Drop Bomb"},
    {1125, "Special"},
    {1130, "Restore default keys"},
    {1131, "The default keys are back"},
    {1140, "Key: '%s'"},
    {1210, "Campaign mode is on!"},
    {1220, "Well done!"},
    {1225, "You beat every round of the campaign!"},
    {1230, "Get ready for the campaign!"},
    {1240, "Too bad!"},
    {1245, "The campaign is lost."},
    {1250, "Choose a campaign:"},
};

// Default player names (texts 500 onwards; value 47 says how many there are).
constexpr std::array<const char*, 49> kNodeNames = {
    "Ember",  "Fuse",    "Sparky", "Boomer",  "Cinder", "Blaze",  "Flicker", "Kaboom", "Pyro",
    "Rumble", "Crackle", "Smudge", "Ash",     "Torch",  "Wick",   "Flare",   "Bolt",   "Nitro",
    "Pop",    "Fizz",    "Dynamo", "Scorch",  "Smoky",  "Puff",   "Thunder", "Zap",    "Glow",
    "Comet",  "Rocket",  "Tinder", "Bonfire", "Sizzle", "Quake",  "Blast",   "Ranger", "Pebble",
    "Marble", "Clank",   "Gizmo",  "Widget",  "Noodle", "Pickle", "Biscuit", "Muffin", "Pepper",
    "Ginger", "Jasper",  "Otto",   "Quill"};

// Formats one value-list entry: line(8, "8", "x") gives "8, 8\t; x\n". values is copied as given,
// so several values must be joined first (numbers() or a literal such as "2, 2"). A null comment
// leaves the tab and semicolon out.
std::string line(int id, const std::string& values, const char* comment = nullptr) {
    std::string out = std::to_string(id) + ", " + values;
    if (comment) out += "\t; " + std::string(comment);
    return out + "\n";
}

// Joins integers with ", " and no trailing separator: {3, 1, 4} gives "3, 1, 4" and an empty list
// gives an empty string.
std::string numbers(std::initializer_list<int> v) {
    std::string out;
    for (int x : v) out += (out.empty() ? "" : ", ") + std::to_string(x);
    return out;
}

// The standard board: solid pillars on the odd-odd cells, bricks elsewhere, the ten
// start tiles and their neighbours cleared.
struct Start {
    // Column and row of a start tile, inside the 15 by 11 grid board() draws.
    int x, y;
};
// The index is the start number that scheme() writes in its -S lines and that value_list_text()
// turns into ids 600 + 2p and 601 + 2p; the first four entries are the corners.
constexpr Start kStarts[10] = {{0, 0},  {14, 10}, {14, 0}, {0, 10}, {6, 0},
                               {8, 10}, {0, 6},   {14, 4}, {4, 4},  {10, 6}};

// Fills rows[y][x] from cell, then turns each start and its four orthogonal neighbours into '.',
// skipping cells outside the grid. Example: start (0,0) clears (0,0), (1,0) and (0,1), while
// (-1,0) and (0,-1) fall outside. The initial ':' fill is fully overwritten by cell before the
// clearing pass.
std::vector<std::string> board(char (*cell)(int x, int y)) {
    std::vector<std::string> rows(11, std::string(15, ':'));
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 15; ++x) rows[y][x] = cell(x, y);
    }
    for (const Start& s : kStarts) {
        const int d[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& o : d) {
            int x = s.x + o[0], y = s.y + o[1];
            // Only bricks (':') are cleared, so a '#' from cell stays solid; the CROSS wall at
            // (7,0) beside start (6,0) is one such case.
            if (x >= 0 && x < 15 && y >= 0 && y < 11 && rows[y][x] == ':') rows[y][x] = '.';
        }
    }
    return rows;
}

// One -P line of a scheme. index selects the kPowerNames entry, and the fields are written as
// numbers in declaration order. Callers list only the powers they change.
struct PowerRule {
    int index, born_with, has_override, override_value, forbidden;
};

const char* const kPowerNames[13] = {"Bomb",  "Flame",       "Disease", "Kicker",    "Skate",
                                     "Punch", "Grab",        "Spooge",  "Goldflame", "Trigger",
                                     "Jelly", "Bad Disease", "Random"};

// Emits the header (-V version 2, -N name, -B density), one -R line per grid row numbered from 0,
// and one -S line per start (number, column, row, then p % 2, which alternates 0 and 1). It then
// writes exactly 13 -P lines. A power uses an all-zero rule unless rules has one with its index;
// if several share an index the last one wins, and indexes outside 0..12 are ignored. Example:
// {{1, 3, 0, 0, 0}} gives "-P,1, 3, 0, 0, 0,Flame", and every other power gets zeros.
std::string scheme(const std::string& name, int density, const std::vector<std::string>& rows,
                   const std::vector<PowerRule>& rules) {
    std::string out = "; Open Quillfire sample scheme\n;\n-V,2\n-N," + name + "\n-B," +
                      std::to_string(density) + "\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += "-R," + std::to_string(i) + "," + rows[i] + "\n";
    for (int p = 0; p < 10; ++p) {
        out += "-S," + numbers({p, kStarts[p].x, kStarts[p].y, p % 2}) + "\n";
    }
    for (int k = 0; k < 13; ++k) {
        PowerRule r{k, 0, 0, 0, 0};
        for (const PowerRule& given : rules) {
            if (given.index == k) r = given;
        }
        out += "-P," +
               numbers({r.index, r.born_with, r.has_override, r.override_value, r.forbidden}) +
               "," + kPowerNames[k] + "\n";
    }
    return out;
}

}  // namespace

// Writes "id,text" per line, with no blank after the comma, in table order. The default names
// follow as ids from 500: kNodeNames[0] becomes "500,Ember" and the 49th name becomes id 548.
// Templates are written unchanged, conversions included.
std::string messages_text() {
    std::string out = "; Open Quillfire sample messages: number, text\n";
    for (const Message& m : kMessages) {
        out += std::to_string(m.id) + "," + m.text + "\n";
    }
    for (std::size_t i = 0; i < kNodeNames.size(); ++i) {
        out += std::to_string(500 + i) + "," + kNodeNames[i] + "\n";
    }
    return out;
}

// Linear search of kMessages; the first match wins. Any id not in the table, including the name
// ids from 500, returns an empty string.
std::string message_text(int id) {
    for (const Message& m : kMessages) {
        if (m.id == id) return m.text;
    }
    return {};
}

// One line() per id, grouped by topic rather than sorted, with several ranges generated by loops
// over the tables below. Ids never written stay absent, for example 310 (as the header note says)
// and 203 and 204 between the tint triples.
std::string value_list_text() {
    std::string out = "; Open Quillfire sample value list: id, value[, value...]\n";
    out += "; The number of wins a match needs (id 310) is left to the options.\n";
    // Audio, menus and front-end counts.
    out += line(8, "8", "sound effects mixed at once");
    out += line(15, "1", "help pages available");
    out += line(16, "7", "backdrops GLUE0 to GLUE6");
    out += line(32, "40", "ticks before team colours show");
    out += line(35, "11", "levels the attract mode picks from");
    out += line(40, "1", "random start unless the options say otherwise");
    // Taken from kNodeNames, so the count always matches the names messages_text() writes from id
    // 500.
    out += line(47, std::to_string(kNodeNames.size()), "default player names");
    out += line(92, "30", "seconds before the attract mode");
    // Rules (the defaults of the rules record, written out so that every id is exercised).
    out += line(10, "10", "ticks a flame burns");
    out += line(20, "10", "ticks a brick burns");
    out += line(27, "1", "enclosement depth");
    out += line(30, "20", "start freeze ticks");
    out += line(41, "40", "fuse ticks");
    out += line(42, "923", "base speed");
    out += line(46, "1", "stomped bombs detonate");
    // Ids 50 to 62, one per power number; only the first two are non-zero.
    const int start_amount[13] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 13; ++k) out += line(50 + k, std::to_string(start_amount[k]));
    out += line(90, "150", "speed per skate");
    out += line(91, "150", "speed per handicap step");
    out += line(95, "5", "1 in n: a voice after a death");
    out += line(100, "150", "round seconds");
    out += line(101, "60", "hurry seconds");
    out += line(102, "40", "late item seconds");
    out += line(110, "525", "clock x");
    out += line(111, "36", "clock y");
    out += line(112, "4", "clock digit spacing");
    out += line(113, "6", "score panel y, even seats");
    out += line(114, "26", "score panel y, odd seats");
    // Ids 115 to 119, holding x values 10, 110, 210, 310 and 410.
    for (int c = 0; c < 5; ++c) out += line(115 + c, std::to_string(10 + c * 100), "score panel x");
    out += line(120, "1", "diseases can be destroyed");
    out += line(121, "1");
    out += line(123, "1", "contagion keeps the giver sick");
    out += line(124, "1", "a pick-up may cure");
    out += line(125, "10", "1 in n: cure chance");
    out += line(129, "10", "contagion cooldown");
    // Ids 130 to 138, each set to 300.
    for (int d = 0; d < 9; ++d) out += line(130 + d, "300", "disease ticks");
    out += line(189, "3", "conveyor level");
    out += line(190, "250");
    out += line(191, "350");
    out += line(192, "450");
    // Ten colour triples at ids 200 + 5c. Colour 1 fills 205, 206 and 207, so 208 and 209 stay
    // unwritten before colour 2 starts at 210.
    const int tints[10][3] = {{100, 100, 100}, {20, 20, 20},  {100, 0, 0},   {0, 0, 100},
                              {0, 100, 0},     {100, 100, 0}, {0, 100, 100}, {100, 0, 100},
                              {100, 50, 0},    {50, 0, 100}};
    for (int c = 0; c < 10; ++c) {
        for (int k = 0; k < 3; ++k) out += line(200 + 5 * c + k, std::to_string(tints[c][k]));
    }
    out += line(300, "1000", "kick speed");
    out += line(301, "1300", "flight speed");
    out += line(320, "180");
    out += line(321, "180");
    out += line(322, "3");
    out += line(323, "120");
    // Ids 340 to 350; only 347 (s = 7) is 4, and the rest are 0.
    for (int s = 0; s <= 10; ++s)
        out += line(340 + s, s == 7 ? "4" : "0", "brick regrowth seconds");
    // Ids 400 to 412; entries 8, 9, 11 and 12 are negative and are written with their minus sign.
    const int board_count[13] = {10, 10, 3, 4, 8, 2, 2, 1, -2, -4, 1, -4, -2};
    for (int k = 0; k < 13; ++k)
        out += line(400 + k, std::to_string(board_count[k]), "items under bricks");
    // Ids 450 to 460; only 452 (s = 2) is 250.
    for (int s = 0; s <= 10; ++s) out += line(450 + s, s == 2 ? "250" : "0", "control delay");
    // Four pairs at the even ids 500, 502, 504 and 506, each line carrying two values such as "12,
    // 10"; the odd ids in between are not written.
    const int held[4][2] = {{12, 10}, {25, 20}, {25, 30}, {12, 40}};
    for (int k = 0; k < 4; ++k)
        out += line(500 + 2 * k, numbers({held[k][0], held[k][1]}), "held bomb forward, up");
    // Ids 550 to 562, one per power number.
    const int max_amount[13] = {8, 8, 0, 1, 4, 1, 1, 1, 1, 1, 1, 0, 0};
    for (int k = 0; k < 13; ++k)
        out += line(550 + k, std::to_string(max_amount[k]), "power-up cap");
    // Columns go to even ids and rows to odd ids from 600. Start 9 at (10, 6) gives 618 = 10 and
    // 619 = 6.
    for (int p = 0; p < 10; ++p) {
        out += line(600 + 2 * p, std::to_string(kStarts[p].x), "editor start column");
        out += line(601 + 2 * p, std::to_string(kStarts[p].y), "editor start row");
    }
    out += line(650, "4");
    out += line(651, "4");
    out += line(660, "65");
    out += line(661, "20");
    out += line(665, "2");
    out += line(667, "3");
    out += line(670, "1");
    out += line(671, "3");
    out += line(680, "30", "trampoline airtime");
    out += line(690, "2, 2", "menu cursor rest, seconds");
    out += line(695, "4");
    out += line(700, "332, 140, 38", "main menu pointer x, first item y, step");
    out += line(705, "40, 140, 0, 200", "player setup: players label");
    out += line(710, "70, 170, 24, 150", "player setup: seat rows");
    out += line(715, "300, 140, 0, 170", "player setup: gamepads label");
    out += line(720, "320, 170, 24, 320", "player setup: gamepad rows");
    out += line(730, "400, 100, 5, 5", "level select preview");
    out += line(735, "55, 170, 24, 300", "level select rows");
    out += line(780, "150, 140", "results: round line");
    out += line(785, "150, 210, 20", "results: score lines");
    out += line(790, "320, 440, 0, 300", "help hint");
    out += line(800, "150, 94", "results: match line");
    out += line(900, "1");
    out += line(910, "15");
    out += line(915, "5");
    out += line(920, "4");
    out += line(1000, "320, 240", "prize ring centre");
    out += line(1002, "200, 150", "prize ring radii");
    out += line(1004, "70", "prize ring slot size");
    out += line(1006, "1, 1", "prize ring frequencies");
    out += line(1010, "5");
    // Ids 1150 to 1160; only entries 2 and 6 are 0.
    const int enabled[11] = {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1};
    for (int s = 0; s <= 10; ++s)
        out += line(1150 + s, std::to_string(enabled[s]), "stage may be picked");
    out += line(1200, "3", "1 in n: a rover turns");
    out += line(1300, "250");
    out += line(1310, "15");
    out += line(1320, "25");
    return out;
}

// Returns five files in a fixed order, starting with BASIC.SCH. Each lambda captures nothing, so
// unary + converts it to the plain function pointer that board() takes. SPEED.SCH reuses the
// classic grid with a different density and rules.
std::vector<TextFile> scheme_files() {
    std::vector<TextFile> out;
    auto classic = +[](int x, int y) { return (x % 2 == 1 && y % 2 == 1) ? '#' : ':'; };
    out.push_back({"BASIC.SCH", scheme("BASIC", 90, board(classic), {})});
    // Keeps a pillar only on odd-odd cells outside the centre block: (1, 5) stays '#' because x <
    // 3, while (5, 5) becomes brick.
    auto open = +[](int x, int y) {
        bool edge = x == 0 || y == 0 || x == 14 || y == 10;
        return (x % 2 == 1 && y % 2 == 1 && (edge || x < 3 || x > 11 || y < 3 || y > 7)) ? '#'
                                                                                         : ':';
    };
    // The Flame power starts with 3; every other power keeps zero rules.
    out.push_back({"OPEN.SCH", scheme("WIDE OPEN", 55, board(open), {{1, 3, 0, 0, 0}})});
    // A wall runs down column 7 and along row 5, with gaps where the other coordinate is 1 mod 3:
    // (7, 4) and (4, 5) are open, while (7, 5) is wall.
    auto cross = +[](int x, int y) {
        return ((x == 7 && y % 3 != 1) || (y == 5 && x % 3 != 1)) ? '#' : ':';
    };
    // The Kicker starts with 1 and the Disease power is forbidden.
    out.push_back(
        {"CROSS.SCH", scheme("CROSSROADS", 80, board(cross), {{3, 1, 0, 0, 0}, {2, 0, 0, 0, 1}})});
    // Walls stand on columns 3 and 11 over rows 2 to 8, and on rows 2 and 8 over columns 3 to 11.
    // Gaps are left at row 5 on the sides and at column 7 on the top and bottom.
    auto castle = +[](int x, int y) {
        bool wall = (x == 3 || x == 11) ? (y >= 2 && y <= 8 && y != 5)
                                        : ((y == 2 || y == 8) && x >= 3 && x <= 11 && x != 7);
        return wall ? '#' : ':';
    };
    // Disease and Bad Disease are forbidden, Grab starts with 1, and Goldflame gets an overridden
    // amount of 2.
    out.push_back({"CASTLE.SCH",
                   scheme("CASTLE KEEP", 95, board(castle),
                          {{2, 0, 0, 0, 1}, {11, 0, 0, 0, 1}, {6, 1, 0, 0, 0}, {8, 0, 1, 2, 0}})});
    // Skate starts with 3, Bomb and Jelly get overridden amounts of 12 and 4, and Trigger is
    // forbidden.
    out.push_back({"SPEED.SCH",
                   scheme("SPEED DEMONS", 70, board(classic),
                          {{4, 3, 0, 0, 0}, {0, 3, 1, 12, 0}, {10, 0, 1, 4, 0}, {9, 0, 0, 0, 1}})});
    return out;
}

// The header lines document the record forms, and the body depends on the stage. Any stage without
// a case, such as 0 or 1, gets only the "; (none)" line.
std::string board_extras_text(int stage) {
    std::string out = "; Board extras of stage " + std::to_string(stage) + "\n";
    out += "; -A,direction,column,row  -C,direction,column,row  -T,column,row (or -T,h)\n";
    out += "; -W,x,id,column,row,target id\n";
    switch (stage) {
    case 2: out += "-A,east,2,2\n-A,west,12,8\n-A,south,6,3\n-A,north,8,7\n"; break;
    // Ids 1 and 2 each name the other as target, so the two records link both ways; stage 6 below
    // chains 1 to 2 to 3 and back to 1.
    case 3: out += "-W,x,1,2,4,2\n-W,x,2,12,6,1\n"; break;
    case 4:
        // Two rows of eleven conveyor cells: row 2, columns 2 to 12, runs east, and row 8 runs
        // west.
        for (int x = 2; x <= 12; ++x) out += "-C,east," + std::to_string(x) + ",2\n";
        for (int x = 2; x <= 12; ++x) out += "-C,west," + std::to_string(x) + ",8\n";
        break;
    case 5: out += "-T,h,0\n-T,h,0\n-T,h,0\n"; break;
    case 6: out += "-W,x,1,2,2,2\n-W,x,2,12,8,3\n-W,x,3,12,2,1\n-T,6,5\n-T,8,5\n"; break;
    case 7: out += "-A,north,2,5\n-A,south,12,5\n-A,east,7,2\n-A,west,7,8\n"; break;
    case 8:
        // Columns 4 and 10 each get seven conveyor cells over rows 2 to 8, running in opposite
        // directions.
        for (int y = 2; y <= 8; ++y) out += "-C,south,4," + std::to_string(y) + "\n";
        for (int y = 2; y <= 8; ++y) out += "-C,north,10," + std::to_string(y) + "\n";
        break;
    case 9: out += "-T,2,8\n-T,12,2\n"; break;
    case 10:
        out += "-C,east,4,4\n-C,east,5,4\n-C,south,6,4\n-C,west,6,5\n-A,west,10,2\n-T,h,0\n";
        break;
    default: out += "; (none)\n"; break;
    }
    return out;
}

// Two campaigns of three rounds each. The scheme field of every -C line is the name of a
// scheme_files() file without its .SCH extension, and the fields follow the layout given in
// TRAINING.CAM's second comment line.
std::vector<TextFile> campaign_files() {
    return {
        {"TRAINING.CAM",
         "; Open Quillfire training campaign\n"
         "; -C,title,unused,scheme,rovers,speed,ghosts,speed,computer players,unused\n"
         "-C,First Steps,1,BASIC,2,0,0,0,0,0\n"
         "-C,Open Field,2,OPEN,3,0,0,0,1,0\n"
         "-C,Haunted Crossing,3,CROSS,2,0,2,50,1,0\n"},
        {"GAUNTLET.CAM",
         "; Open Quillfire gauntlet: harder rounds with more opponents\n"
         "-C,Castle Siege,1,CASTLE,3,50,1,50,2,0\n"
         "-C,Speed Trap,2,SPEED,2,150,2,100,3,0\n"
         "-C,Last Stand,3,BASIC,4,100,4,100,4,0\n"},
    };
}

}  // namespace zephon::tools
