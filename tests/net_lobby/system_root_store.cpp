/*
 * Adds a PEM authority to the system root store, but only in Windows builds running under Wine, by
 * running a separate root store tool with "add" and, in the destructor, "remove". Removal runs
 * only when the add returned exit code 0. Other builds never touch a store: the constructor just
 * copies why_not_here into `failure`.
 */
#include "tests/net_lobby/system_root_store.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/child_process.h"

namespace zephon::net::testing {

#ifdef _WIN32
namespace {

// Wine is detected by its ntdll exporting wine_get_version, which the ntdll of a real Windows
// machine does not.
bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The root store tool's exit code (root_store_tool.cpp).
int run_tool(const std::string& mode, const std::string& ca_pem_file) {
    test::ChildProcess tool({ZEPHON_ROOT_STORE_TOOL, mode, ca_pem_file});
    // Input is closed at once so that wait only has to wait for the tool to exit, then returns its
    // exit code.
    tool.close_input();
    return tool.wait();
}

}  // namespace

std::string SystemRootEntry::why_not_here() {
    if (under_wine()) return {};
    return "a test never changes what a real Windows machine trusts";
}

SystemRootEntry::SystemRootEntry(const std::string& ca_pem_file) : ca_pem_file_(ca_pem_file) {
    failure = why_not_here();
    if (!failure.empty()) return;
    const int code = run_tool("add", ca_pem_file_);
    // Only exit code 0 counts as added; any other code is written into the failure text.
    added_ = code == 0;
    if (!added_)
        failure = "the root store took no certificate (tool exit " + std::to_string(code) + ")";
}

SystemRootEntry::~SystemRootEntry() {
    if (added_) run_tool("remove", ca_pem_file_);
}
#else
std::string SystemRootEntry::why_not_here() {
    return "the system's trust here is OpenSSL's own default store, which a test leaves alone";
}

SystemRootEntry::SystemRootEntry(const std::string& ca_pem_file) : ca_pem_file_(ca_pem_file) {
    failure = why_not_here();
}

SystemRootEntry::~SystemRootEntry() = default;
#endif

}  // namespace zephon::net::testing
