// A file another program holds open, as a virus scanner, the search indexer or a second copy
// of the program does for a moment: Windows turns a replacement or a read away while the
// hold lasts. Each call waits for about a second, then gives up, the file intact. Each hold
// here is let go once the call reports that it has met it (file_waits), never after a
// guessed time.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "data/platform/os_layer.h"
#include "data/platform/replace_file.h"
#include "data/settings/text_lines.h"
#include "tests/foundation/file_replacement.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

std::string held_file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds `path` open with the given sharing until let go, as another program would.
class Hold {
public:
    Hold(const fs::path& path, DWORD share)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Hold() { let_go(); }
    bool holding() const { return handle_ != INVALID_HANDLE_VALUE; }
    void let_go() {
        if (holding()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

// Runs `call` on a thread of its own while `hold` holds the file; lets go, when `let_go`,
// as soon as the call has waited once (or has ended without waiting, which the case's
// checks then catch).
template <typename Call>
void run_against(Hold& hold, bool let_go, Call call) {
    const unsigned long waits_before = file_waits();
    std::atomic<bool> done{false};
    std::thread caller([&] {
        call();
        done = true;
    });
    if (let_go) {
        while (file_waits() == waits_before && !done) std::this_thread::yield();
        hold.let_go();
    }
    caller.join();
    EXPECT_GT(file_waits(), waits_before) << "the call never met the hold";
}

// The sharing of a reader that keeps replacements out (the C library's own), and of one
// that keeps every other opener out.
constexpr DWORD kReaderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kNoSharing = 0;

TEST(HeldFile, ACallWaitsForTheHoldThenGivesUpWithTheFileIntact) {
    const struct {
        const char* name;
        DWORD sharing;
        std::function<bool(const fs::path&)> call;  // true when it did its work
        const char* text_after;                     // the file's text once it did
    } cases[] = {
        {"a replacement beside a reader", kReaderSharing,
         [](const fs::path& file) { return replace_file_contents(file, "new").ok; }, "new"},
        {"a read beside a holder that shares nothing", kNoSharing,
         [](const fs::path& file) {
             return read_text_lines(file) == std::vector<std::string>{"old"};
         },
         "old"},
    };
    for (const auto& c : cases) {
        for (const bool let_go : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (let_go ? ", let go" : ", held for good"));
            TempFolder dir;
            const fs::path file = dir.write("options.ini", "old");
            Hold hold(file, c.sharing);
            ASSERT_TRUE(hold.holding());
            bool done_its_work = false;
            run_against(hold, let_go, [&] { done_its_work = c.call(file); });
            hold.let_go();
            EXPECT_EQ(done_its_work, let_go);
            EXPECT_EQ(held_file_text(file), let_go ? c.text_after : "old");
            EXPECT_FALSE(has_temp_files(dir.path()));
        }
    }
}

}  // namespace
}  // namespace zephon::game
