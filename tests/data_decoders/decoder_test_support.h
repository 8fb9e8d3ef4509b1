#pragma once
// Helpers shared by the decoder tests: writing byte vectors to temporary files and
// checking the exact text of a thrown error.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "tests/data_decoders/sample_files.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::test {

inline std::filesystem::path write_bytes(const TempFolder& folder, const std::string& name,
                                         const Bytes& bytes) {
    return folder.write(name, std::string(bytes.begin(), bytes.end()));
}

// The text of the exception `fn` throws, prefixed with "range: " for std::out_of_range
// and "runtime: " for std::runtime_error, or "no error".
template <typename Fn>
std::string error_of(Fn&& fn) {
    try {
        fn();
    } catch (const std::out_of_range& e) {
        return std::string("range: ") + e.what();
    } catch (const std::runtime_error& e) {
        return std::string("runtime: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
    return "no error";
}

inline void patch_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace zephon::test
