#include "data/platform/whole_file.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "data/platform/case_path.h"

namespace zephon::game {

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    const std::filesystem::path resolved = resolve_case(path);
    std::error_code ec;
    // Only a regular file (links followed) is read: opening a named pipe would wait for a
    // writer for ever, and a folder or a device is no file of ours.
    if (!std::filesystem::is_regular_file(resolved, ec)) {
        throw std::runtime_error("cannot open file: " + path.string());
    }
    std::ifstream in(resolved, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open file: " + path.string());

    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) throw std::runtime_error("cannot determine size of file: " + path.string());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(end));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw std::runtime_error("short read: " + path.string());
    return bytes;
}

std::vector<std::int16_t> read_rss(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

}  // namespace zephon::game
