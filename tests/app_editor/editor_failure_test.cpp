// Saves that fail: a folder in the file's place, a read-only scheme folder and a full disk.
// Each shows its reason and logs it, leaves the old file and the current scheme alone and
// returns to the editor with its edits. The folder and disk cases mount a small tmpfs in a
// mount namespace of the test's own where the system lets the test do so (never on Windows).
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#endif

#include <fstream>

#include "app/screens/scheme_editor.h"
#include "data/texts/scheme.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;
using test::key_down;
using Reports = std::vector<std::string>;

class EditorFailure : public testing::EditorTest {
protected:
    void TearDown() override {
#ifndef _WIN32
        if (mounted) umount2(schemes().c_str(), MNT_DETACH);
#endif
        EditorTest::TearDown();
    }

    // A fresh tmpfs over the scheme folder holding the folder's files again; false where
    // mounting is not allowed here.
    bool mount_schemes(const std::string& options) {
#ifdef _WIN32
        static_cast<void>(options);
        return false;
#else
        const auto files = testing::folder_bytes(schemes());
        if (unshare(CLONE_NEWNS) != 0) return false;
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        if (mount("tmpfs", schemes().c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
        mounted = true;
        for (const auto& [name, bytes] : files) std::ofstream(schemes() / name) << bytes;
        return true;
#endif
    }

    void run_editor(const testing::StepScript& script) {
        testing::FrameEvents events = script.events();
        events.emplace_back(600, test::quit_event());
        SchemeEditorArgs args{context(), &app->app_seed[0], &app->scheme, app.get(),
                              &app->options.scheme_path};
        run(events, [&] {
            run_scheme_editor(args);
            return 0;
        });
    }

    // BASIC.SCH reopened, one brick painted, saved back twice, both times failing; then
    // left without saving.
    void save_basic_twice() {
        testing::StepScript script;
        script.then(key_down(SDLK_1))
            .then(key_down(SDLK_RETURN))
            .then({key_down(SDLK_3), testing::click(25, 70)})
            .then(key_down(SDLK_ESCAPE))
            .then(testing::typed_key(SDLK_Y, "y"))
            .then(key_down(SDLK_RETURN))  // fails
            .then(key_down(SDLK_RETURN))  // the notice
            .then(key_down(SDLK_ESCAPE))  // still modified: the save question
            .then(testing::typed_key(SDLK_Y, "y"))
            .then(key_down(SDLK_RETURN))  // fails again
            .then(key_down(SDLK_ESCAPE))
            .then(key_down(SDLK_ESCAPE))
            .then(testing::typed_key(SDLK_N, "n"))
            .then(key_down(SDLK_ESCAPE));
        run_editor(script);
    }

    void expect_nothing_changed(const std::map<std::string, std::string>& before,
                                const Scheme& current, const test::LogCapture& log) {
        EXPECT_EQ(reports_starting("scheme "),
                  (Reports{"scheme editor session", "scheme file name prompt", "scheme save failed",
                           "scheme file name prompt", "scheme save failed"}));
        EXPECT_EQ(log.count("scheme editor: save failed: "), 2);
        EXPECT_EQ(testing::folder_bytes(schemes()), before);  // no temporary file either
        EXPECT_EQ(app->scheme, current);
    }

    Reports reports_starting(const std::string& head) const {
        Reports kept;
        for (const std::string& r : reports)
            if (r.rfind(head, 0) == 0) kept.push_back(r);
        return kept;
    }

    bool mounted = false;
};

TEST_F(EditorFailure, AFolderInTheFilesPlace) {
    fs::create_directory(schemes() / "BLOCKED.SCH");
    const test::LogCapture log;
    const Scheme current = app->scheme;
    const std::string name = app->assets.text(729, "UNNAMED");
    const std::vector<SDL_Event> clear(name.size(), key_down(SDLK_BACKSPACE));
    testing::StepScript script;
    script.then(key_down(SDLK_2))
        .then({key_down(SDLK_3), testing::click(25, 70)})
        .then(key_down(SDLK_ESCAPE))
        .then(testing::typed_key(SDLK_Y, "y"))
        .then(clear)
        .then({testing::text_event("blocked"), key_down(SDLK_RETURN)})
        .then(key_down(SDLK_SPACE))  // the notice
        .then(key_down(SDLK_ESCAPE))
        .then(testing::typed_key(SDLK_Y, "y"))
        .then(clear)
        .then({testing::text_event("other"), key_down(SDLK_RETURN)})
        .then(key_down(SDLK_ESCAPE));
    run_editor(script);
    EXPECT_EQ(reports_starting("scheme "),
              (Reports{"scheme editor session", "scheme file name prompt", "scheme save failed",
                       "scheme file name prompt"}));
    EXPECT_EQ(log.count("scheme editor: save failed: cannot write scheme: "), 1);
    EXPECT_TRUE(fs::is_directory(schemes() / "BLOCKED.SCH"));
    EXPECT_TRUE(fs::is_empty(schemes() / "BLOCKED.SCH"));
    // The edits came back with the editor: the second name has them.
    const Scheme saved = read_scheme(schemes() / "other.SCH");
    EXPECT_EQ(saved.rows[0][0], ':');
    EXPECT_NE(app->scheme, current);
    EXPECT_EQ(app->scheme.rows, saved.rows);
    EXPECT_EQ(app->options.scheme_path, schemes() / "other.SCH");
}

TEST_F(EditorFailure, AReadOnlySchemeFolder) {
    if (mount_schemes("size=256k")) {
#ifndef _WIN32
        ASSERT_EQ(mount(nullptr, schemes().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
#endif
    } else {
        // Without a read-only mount: a read-only file, which the writer refuses even for root.
        fs::permissions(schemes() / "BASIC.SCH",
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const auto before = testing::folder_bytes(schemes());
    const Scheme current = app->scheme;
    const test::LogCapture log;
    save_basic_twice();
    expect_nothing_changed(before, current, log);
}

TEST_F(EditorFailure, AFullDisk) {
    if (!mount_schemes("size=64k")) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    {
        std::ofstream filler(schemes() / "FILLER.BIN", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }
    const auto before = testing::folder_bytes(schemes());
    const Scheme current = app->scheme;
    const test::LogCapture log;
    save_basic_twice();
    expect_nothing_changed(before, current, log);
    EXPECT_EQ(log.count("save failed: failed writing scheme: "), 2);
}

}  // namespace
}  // namespace zephon::game
