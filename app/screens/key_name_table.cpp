/*
 * Holds the display names for the key definitions screen, indexed by the code that
 * key_definitions.cpp derives from an SDL scancode and masks to 0..127. Only the first 89 codes
 * have entries, and some are empty. Callers compare against kKeyNameCount before indexing.
 */
#include "app/screens/key_name_table.h"

namespace zephon::game {

const std::array<std::string_view, kKeyNameCount> KeyNameTable = {
    "",        "Esc",     "1",      "2",       "3",    "4",        "5",      "6",      "7",
    "8",       "9",       "0",      "-_",      "+=",   "BS",       "Tab",    "Q",      "W",
    "E",       "R",       "T",      "Y",       "U",    "I",        "O",      "P",      "[{",
    "]}",      "Enter",   "Ctrl",   "A",       "S",    "D",        "F",      "G",      "H",
    "J",       "K",       "L",      ";",       "'",    "`~",       "LShift", "\\|",    "Z",
    "X",       "C",       "V",      "B",       "N",    "M",        ",<",     ".>",     "/?",
    "RShift",  "(*)",     "Alt",    "Space",   "Caps", "F1",       "F2",     "F3",     "F4",
    "F5",      "F6",      "F7",     "F8",      "F9",   "F10",      "Num",    "Scroll", "(7)Home",
    "(8)Up",   "(9)PgUp", "(-)",    "(4)Left", "(5)",  "(6)Right", "(+)",    "(1)End", "(2)Down",
    "(3)PgDn", "(0)Ins",  "(.)Del", "",        "",     "",         "F11",    "F12",
};

}  // namespace zephon::game
