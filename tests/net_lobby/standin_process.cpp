#include "tests/net_lobby/standin_process.h"

#include <nlohmann/json.hpp>

namespace zephon::net::testing {

StandinProcess::StandinProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {ZEPHON_STANDIN_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    process_ = std::make_unique<test::ChildProcess>(argv);
    if (!process_->started()) return;

    const std::string line = process_->read_line(kGuardMs);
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

std::string StandinProcess::control(const std::string& line) {
    process_->write_line(line);
    return process_->read_line(kGuardMs);
}

}  // namespace zephon::net::testing
