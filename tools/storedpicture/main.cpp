// Draws the picture kept inside the program (an abstract pattern of rings over a lit
// gradient, nothing taken from elsewhere) and writes it as a C++ byte array of a
// three-plane PCX file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/makedata/canvas.h"
#include "tools/makedata/palette.h"
#include "tools/makedata/pcx_writer.h"

namespace {

using namespace zephon::tools;

Canvas draw_stored_picture() {
    constexpr int kSize = 100;
    Canvas c(kSize, kSize, 1, shade(Navy, 2));
    c.paint(0, 0, kSize, kSize, [](double x, double y) {
        const double n = value_noise(x / 18.0, y / 18.0, 1997);
        const double t = (x + y) / (2.0 * kSize) * 0.7 + n * 0.3;
        return static_cast<int>(shade(Navy, 2 + static_cast<int>(std::lround(t * 9))));
    });
    const int ramps[] = {Teal, Cyan, Sand, Orange};
    for (int i = 0; i < 4; ++i) {
        c.ring(50, 50, 40 - i * 9, 3.5, shade(ramps[i], 11 - i));
    }
    c.shaded_ball(50, 50, 11, Orange, 6, 14);
    for (int k = 0; k < 6; ++k) {
        const double a = k * 3.14159265358979 / 3.0;
        c.fill_circle(50 + std::cos(a) * 31, 50 + std::sin(a) * 31, 3, shade(Sand, 14));
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: oq-storedpicture <output.cpp>\n");
        return 2;
    }
    const std::vector<std::uint8_t> pcx = encode_pcx_rgb(draw_stored_picture());
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// The picture kept inside the program: an abstract pattern drawn by our own "
           "generator,\n"
           "// 100 x 100 pixels, a three-plane PCX file. Generated; do not edit. To regenerate, "
           "build\n"
           "// the target oq-storedpicture and run it from the source folder:\n"
           "//   <build>/bin/oq-storedpicture presentation/stored_picture.cpp\n"
           "#include \"presentation/stored_picture.h\"\n\n"
           "namespace zephon::game {\n\n"
           "// clang-format off\n"
           "const std::uint8_t kStoredPicturePcx[] = {";
    for (std::size_t i = 0; i < pcx.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(pcx[i]) << ",";
    }
    out << "\n};\n// clang-format on\n\nconst std::size_t kStoredPicturePcxSize = "
           "sizeof(kStoredPicturePcx);\n\n"
           "}  // namespace zephon::game\n";
    if (!out) {
        std::fprintf(stderr, "oq-storedpicture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
