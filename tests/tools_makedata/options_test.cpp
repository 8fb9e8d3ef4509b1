// The generator's promises to its callers: the same bytes on every run, and the options
// that leave out or cut one file for the failure tests of later subsystems.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "data/decoders/ani_file.h"
#include "data/decoders/pcx.h"
#include "tests/tools_makedata/generated_install.h"
#include "tools/makedata/installation.h"

namespace zephon::tools::testing {
namespace {

namespace fs = std::filesystem;

std::vector<char> bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GeneratorOptions, SameBytesOnEveryRun) {
    const GeneratedInstall& first = generated_install();
    fs::path again = scratch_folder("again");
    InstallResult r = write_installation({again, true, "", ""});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.files, first.files);
    for (const std::string& f : r.files) {
        ASSERT_EQ(bytes_of(again / f), bytes_of(first.root / f)) << f;
    }
    fs::remove_all(again);
}

TEST(GeneratorOptions, OmitLeavesOneFileOutAndTruncateBreaksOne) {
    fs::path dir = scratch_folder("options");
    // Names are matched without regard to case or slash direction.
    InstallResult r =
        write_installation({dir, false, "data/ani/kfont.ani", "DATA\\RES\\POWRAND.PCX"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.omit_matched);
    EXPECT_TRUE(r.truncate_matched);
    EXPECT_FALSE(fs::exists(dir / "DATA" / "ANI" / "KFONT.ANI"));
    EXPECT_NO_THROW(game::read_ani(dir / "DATA" / "ANI" / "HURRY.ANI"));
    EXPECT_THROW(game::read_pcx(dir / "DATA" / "RES" / "POWRAND.PCX"), std::exception);
    EXPECT_FALSE(fs::exists(dir / "DATA_HD")) << "the HD twin is written only when asked for";

    InstallResult none = write_installation({dir, false, "DATA/ANI/NOSUCH.ANI", ""});
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.omit_matched);
    fs::remove_all(dir);
}

TEST(GeneratorOptions, AFileInTheWayOfAFolderIsReportedNotIgnored) {
    fs::path dir = scratch_folder("blocked");
    std::ofstream(dir / "DATA") << "not a folder";  // holds for root too
    InstallResult r = write_installation({dir, false, "", ""});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("DATA"), std::string::npos) << r.error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zephon::tools::testing
