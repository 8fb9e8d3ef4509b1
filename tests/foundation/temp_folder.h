/*
 * Creates a uniquely named folder for a test and removes it, with everything in it, when the
 * TempFolder goes out of scope. write places files inside it and creates any folders on the way.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/foundation/file_system.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    // Under another folder than the system's temporary one.
    explicit TempFolder(const std::filesystem::path& base) {
        std::random_device rd;
        // Two draws from random_device make up the name. create_directories throws on failure, so
        // a folder that cannot be made ends the test at construction.
        path_ = base / ("zephon-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    // remove_test_folder makes read-only entries writable before a second attempt, so tests may
    // leave such files behind.
    ~TempFolder() { zephon::test::remove_test_folder(path_); }
    // Copying is deleted so that only one object ever removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path write(const std::filesystem::path& relative,
                                const std::string& bytes) const {
        const auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        // Binary mode keeps the bytes untranslated. The temporary stream closes at the end of the
        // statement, so the file is complete when write returns.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::filesystem::path path_;
};
