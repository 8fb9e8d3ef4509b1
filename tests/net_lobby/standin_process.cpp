#include "tests/net_lobby/standin_process.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace zephon::net::testing {

StandinProcess::StandinProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {ZEPHON_STANDIN_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ChildOptions options;
    options.limit_s = kHardLimitS;
    process_ = std::make_unique<test::ChildProcess>(argv, options);
    if (!process_->started()) return;

    const std::string line = process_->read_line();
    // The prefix must sit at position 0; substr(6) then skips exactly the six characters of "READY
    // ".
    if (line.rfind("READY ", 0) != 0) return;
    const auto ready = nlohmann::json::parse(line.substr(6), nullptr, false);
    if (!ready.is_object()) return;
    ws_url = ready.value("ws", "");
    relay_addr = ready.value("relay", "");
    silent_addr = ready.value("silent", "");
    const std::string probe = ready.value("probe", "");
    const auto colon = probe.rfind(':');
    if (colon == std::string::npos) return;
    probe_host = probe.substr(0, colon);
    probe_port = static_cast<std::uint16_t>(std::stoi(probe.substr(colon + 1)));
    ready_ = true;
}

// Closing its input ends the program; the helper gives it a moment before it kills it.
StandinProcess::~StandinProcess() = default;

bool StandinProcess::running() { return process_ && process_->running(); }

std::string StandinProcess::control(const std::string& line) {
    if (!process_ || !process_->started()) return {};
    process_->write_line(line);
    return process_->read_line();
}

bool StandinProcess::await_members(int members, const std::function<bool()>& gone) {
    for (;;) {
        // `gone` is sampled before the stats request. A count that arrives in the same answer as
        // the joiners ending still counts, and only a mismatch after that returns false.
        const bool over = gone && gone();
        const std::string answer = control("stats");
        if (answer.rfind("STATS ", 0) != 0) return false;
        const auto stats = nlohmann::json::parse(answer.substr(6), nullptr, false);
        if (stats.is_object() && stats.value("members", -1) == members) return true;
        if (over) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace zephon::net::testing
