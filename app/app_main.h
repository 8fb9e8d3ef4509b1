#pragma once
// The program once the platform's entry point has the command line as UTF-8 arguments.

namespace zephon::game {

// Parses the arguments, builds the one application object, runs it and destroys it; the
// run's result is the process exit code.
int app_main(int argc, char** argv);

}  // namespace zephon::game
