// One writer of the two-writers tests (options_writers.h): saves its settings to the file
// over and over, reporting each attempt on a line of its own, until it is killed.
#include <cstdio>
#include <exception>
#include <string>

#include "data/settings/ini_lines.h"
#include "tests/data_settings/options_writers.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::filesystem::path file = argv[1];
    const zephon::game::OptionsIni options = zephon::game::writer_options(std::stoi(argv[2]));
    for (;;) {
        std::string report = "s";
        try {
            zephon::game::save_options(file, options);
        } catch (const std::exception& e) {
            report = std::string("f ") + e.what();
        }
        if (std::puts(report.c_str()) < 0 || std::fflush(stdout) != 0) return 1;
    }
}
