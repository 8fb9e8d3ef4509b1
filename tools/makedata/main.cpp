// oq-makedata: writes the generated sample installation into a folder.
//   oq-makedata <out-folder> [--hd] [--omit <relative path>] [--truncate <relative path>]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/makedata/installation.h"

namespace {

// Exit status 2 marks a malformed command line and keeps it apart from the status 1 that
// generation failures and name-check failures return below.
int usage() {
    std::fprintf(stderr,
                 "usage: oq-makedata <out-folder> [--hd] [--omit <relative path>] "
                 "[--truncate <relative path>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zephon::tools::InstallOptions options;
    // Arguments may come in any order; --omit and --truncate take the following argument only when
    // one exists, so a trailing '--omit' falls through to the dash check and is rejected.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hd") == 0) {
            options.hd = true;
        } else if (std::strcmp(argv[i], "--omit") == 0 && i + 1 < argc) {
            options.omit = argv[++i];
        } else if (std::strcmp(argv[i], "--truncate") == 0 && i + 1 < argc) {
            options.truncate = argv[++i];
        } else if (argv[i][0] == '-' || !options.root.empty()) {
            return usage();
        } else {
            options.root = argv[i];
        }
    }
    if (options.root.empty()) return usage();
    // Generation failures are reported before the name checks, so a failed run never also reports
    // an unmatched name.
    zephon::tools::InstallResult result = zephon::tools::write_installation(options);
    if (!result.ok) {
        std::fprintf(stderr, "oq-makedata: %s\n", result.error.c_str());
        return 1;
    }
    // A misspelt name would silently produce a complete installation; say so instead.
    if (!options.omit.empty() && !result.omit_matched) {
        std::fprintf(stderr, "oq-makedata: no generated file is named %s\n", options.omit.c_str());
        return 1;
    }
    if (!options.truncate.empty() && !result.truncate_matched) {
        std::fprintf(stderr, "oq-makedata: no generated file is named %s\n",
                     options.truncate.c_str());
        return 1;
    }
    std::printf("oq-makedata: %zu files written to %s\n", result.files.size(),
                options.root.string().c_str());
    return 0;
}
