#pragma once
// The sample installation that the build generates once for every test program (classic,
// and with "DATA_HD"). Read-only: a test that removes, breaks or replaces files works on a
// copy of its own.
#include <filesystem>

namespace zephon::test {

// The root of the generated installation; throws std::runtime_error when the build has
// not generated it.
const std::filesystem::path& sample_install(bool hd);

}  // namespace zephon::test
