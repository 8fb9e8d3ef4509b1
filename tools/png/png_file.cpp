/*
 * Writes and reads 8-bit RGBA PNGs through libpng's simplified png_image interface on stdio files,
 * which the File handle closes on every return path. Both functions report failure through an
 * optional error string instead of throwing.
 */
#include "tools/png/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "data/platform/os_layer.h"

namespace zephon::tools {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void set_error(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

}  // namespace

bool write_png(const std::filesystem::path& path, const PngImage& image, std::string* error) {
    // The pixel vector must hold exactly width x height x 4 bytes, since libpng reads that many
    // from it.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        set_error(error, "image size does not match its pixels");
        return false;
    }
    File file(game::open_file(path, "wb"));
    if (!file) {
        set_error(error, "cannot open " + path.string());
        return false;
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    // Row stride 0 lets libpng take rows as width x 4 bytes, packed top to bottom.
    const int ok = png_image_write_to_stdio(&out, file.get(), 0, image.rgba.data(), 0, nullptr);
    if (!ok) set_error(error, out.message);
    png_image_free(&out);
    // Buffered bytes are flushed here so a failed write shows before the handle closes; this
    // returns false even when libpng reported success.
    if (std::fflush(file.get()) != 0) {
        set_error(error, "cannot write " + path.string());
        return false;
    }
    return ok != 0;
}

std::optional<PngImage> read_png(const std::filesystem::path& path, std::string* error) {
    const File file(game::open_file(path, "rb"));
    if (!file) {
        set_error(error, "cannot open " + path.string());
        return std::nullopt;
    }
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&in, file.get())) {
        set_error(error, in.message);
        png_image_free(&in);
        return std::nullopt;
    }
    // Setting the format after the header read asks libpng to convert whatever the file holds to
    // RGBA. PNG_IMAGE_SIZE below depends on it, so the order matters.
    in.format = PNG_FORMAT_RGBA;
    PngImage image;
    image.width = static_cast<int>(in.width);
    image.height = static_cast<int>(in.height);
    image.rgba.resize(PNG_IMAGE_SIZE(in));
    if (!png_image_finish_read(&in, nullptr, image.rgba.data(), 0, nullptr)) {
        set_error(error, in.message);
        png_image_free(&in);
        return std::nullopt;
    }
    return image;
}

}  // namespace zephon::tools
