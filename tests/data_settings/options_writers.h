#pragma once
// The two writers of the two-writers tests: the settings each saves, and the program that
// saves them (oq-test-options-writer <file> <writer>), one line after every attempt ("s"
// for a save, "f" and the error for a failure), until it is killed.
#include "data/settings/options_ini.h"

namespace zephon::game {

inline OptionsIni writer_options(int writer) {
    OptionsIni options;
    options.playtime = writer == 0 ? 120 : 180;
    options.schemefilename = "BASIC.SCH";
    options.team_play = writer == 0;
    return options;
}

}  // namespace zephon::game
