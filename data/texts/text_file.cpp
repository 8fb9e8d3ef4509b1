#include "data/texts/text_file.h"

#include <stdexcept>

#include "data/platform/replace_file.h"
#include "data/platform/whole_file.h"

namespace zephon::game {

std::string read_text_file(const std::filesystem::path& path) {
    try {
        const std::vector<std::uint8_t> bytes = read_file(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        // The text readers report every read failure alike.
        throw std::runtime_error("cannot open: " + path_text(path));
    }
}

}  // namespace zephon::game
