// oq-contactsheet: an overview PNG of an installation's animations and pictures.
//   oq-contactsheet <install-folder> <out.png> [--hd]
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/contactsheet/contact_sheet.h"
#include "tools/png/png_file.h"

// Accepts exactly two arguments, or three when the third is "--hd", which switches the data folder
// to DATA_HD. Anything else prints usage and exits with 2. It renders the sheet and prints each
// decode failure to stderr. It then widens every RGB pixel to RGBA with full alpha and writes the
// PNG. The PNG is still written when decoding failed, but the exit code is 1 for a write error or
// any failure and 0 only when everything decoded.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--hd") != 0)) {
        std::fprintf(stderr, "usage: oq-contactsheet <install-folder> <out.png> [--hd]\n");
        return 2;
    }
    const bool hd = argc == 4;
    zephon::tools::ContactSheet sheet =
        zephon::tools::render_contact_sheet(argv[1], hd ? "DATA_HD" : "DATA");
    for (const std::string& f : sheet.failures)
        std::fprintf(stderr, "oq-contactsheet: %s\n", f.c_str());
    zephon::tools::PngImage png{sheet.width, sheet.height, {}};
    png.rgba.reserve(sheet.rgb.size() / 3 * 4);
    for (std::size_t i = 0; i + 2 < sheet.rgb.size(); i += 3) {
        png.rgba.insert(png.rgba.end(), {sheet.rgb[i], sheet.rgb[i + 1], sheet.rgb[i + 2], 255});
    }
    std::string error;
    if (!zephon::tools::write_png(argv[2], png, &error)) {
        std::fprintf(stderr, "oq-contactsheet: cannot write %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::printf("oq-contactsheet: %d files, %dx%d -> %s\n", sheet.files_read, sheet.width,
                sheet.height, argv[2]);
    return sheet.failures.empty() ? 0 : 1;
}
