#pragma once
// The program once the platform's entry point has the command line as UTF-8 arguments.
#include "app/netplay_seams.h"

namespace zephon::game {

// The exit code of a command line the program cannot take (the usual code of a usage error).
constexpr int kBadCommandLineExit = 2;

// Parses the arguments, builds the one application object, runs it and destroys it; the
// run's result is the process exit code. The entries are the netplay front end's, which the
// application library does not link; without them network games fail. "--help" (or "-h")
// prints the usage and ends with 0; a command line that cannot be taken prints what is wrong
// and the usage on standard error.
int app_main(int argc, char** argv, NetplayEntries entries = {});

}  // namespace zephon::game
