/*
 * Supplies the folders the asset tests load from. pristine_install hands out the build's shared
 * sample installation. InstallCopy either copies that installation recursively into a fresh
 * temporary folder or regenerates one with the generator's omit and truncate options, and it
 * deletes the folder when it is destroyed. Its remove and truncate methods damage single files in
 * place.
 */
#include "tests/presentation_assets/installations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "tests/foundation/file_system.h"
#include "tests/support/sample_install.h"
#include "tools/makedata/installation.h"

namespace zephon::test {
namespace fs = std::filesystem;

fs::path make_temp_folder(const std::string& tag) {
    std::random_device random;
    fs::path folder = fs::temp_directory_path() /
                      ("zephon-" + tag + "-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(folder);
    return folder;
}

namespace {

void generate(const fs::path& root, bool hd, const std::string& omit, const std::string& truncate) {
    tools::InstallOptions options;
    options.root = root;
    options.hd = hd;
    options.omit = omit;
    options.truncate = truncate;
    const tools::InstallResult result = tools::write_installation(options);
    if (!result.ok) throw std::runtime_error("sample installation: " + result.error);
    // Throws if a named damage target matched no file, so a misspelt name cannot silently produce
    // an undamaged installation.
    if (!omit.empty() && !result.omit_matched) throw std::runtime_error("no file " + omit);
    if (!truncate.empty() && !result.truncate_matched)
        throw std::runtime_error("no file " + truncate);
}

}  // namespace

const fs::path& pristine_install(bool hd) { return sample_install(hd); }

InstallCopy::InstallCopy(bool hd) : path_(make_temp_folder("install-copy")) {
    fs::copy(pristine_install(hd), path_, fs::copy_options::recursive);
}

InstallCopy::InstallCopy(bool hd, const std::string& omit, const std::string& truncate)
    : path_(make_temp_folder("install-damaged")) {
    generate(path_, hd, omit, truncate);
}

InstallCopy::~InstallCopy() { remove_test_folder(path_); }

void InstallCopy::remove(const std::string& relative) const {
    // Throws when nothing was removed, for the same reason: a wrong path must fail rather than
    // test a whole installation.
    if (!fs::remove(path_ / relative)) throw std::runtime_error("nothing to remove: " + relative);
}

void InstallCopy::truncate(const std::string& relative) const {
    const fs::path file = path_ / relative;
    // Integer halving, so a 1001-byte file keeps 500 bytes.
    fs::resize_file(file, fs::file_size(file) / 2);
}

}  // namespace zephon::test
