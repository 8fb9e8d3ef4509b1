#pragma once
// Whole-file reading: every reader of the game's files loads the file in one piece and
// walks it with a BinaryReader. Failures are std::runtime_error naming the path.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zephon::game {

// Every byte of the file, found without regard to case. Throws "cannot open file: ",
// "cannot determine size of file: " or "short read: " followed by the path given.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

// A raw sample file (".RSS"): signed 16-bit little-endian samples, no header; an odd
// final byte is ignored.
std::vector<std::int16_t> read_rss(const std::filesystem::path& path);

// Runs `parse` (the decoding of a file's bytes) and puts `where` in front of the text of
// any error it raises, keeping the error's kind: the decoders' own texts do not all say
// which file they come from, and a log line that does not is of little use. A text that
// already begins with `where` is left alone.
template <typename Parse>
auto naming_errors(const std::string& where, Parse&& parse) -> decltype(parse()) {
    const auto named = [&](const char* what) {
        const std::string text = what;
        return text.compare(0, where.size(), where) == 0 ? text : where + text;
    };
    try {
        return parse();
    } catch (const std::out_of_range& e) {
        throw std::out_of_range(named(e.what()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(named(e.what()));
    }
}

}  // namespace zephon::game
