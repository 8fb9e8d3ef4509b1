#pragma once
// Runs the oq-standin program for one test: waits for its READY line, sends it test
// controls and reads their answers. The waits are for its lines (or its end); kGuardMs only
// guards against a stand-in that hangs. The program ends when the helper closes its
// standard input (and is killed if it does not).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zephon::net::testing {

class StandinProcess {
public:
    explicit StandinProcess(const std::vector<std::string>& arguments = {});
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool ready() const { return ready_; }
    static constexpr int kGuardMs = 60000;
    // One control line; its one answer line ("" when the stand-in ended first).
    std::string control(const std::string& line);

    std::string ws_url;
    std::string probe_host;
    std::uint16_t probe_port = 0;
    std::string relay_addr;
    std::string silent_addr;

private:
    std::unique_ptr<test::ChildProcess> process_;
    bool ready_ = false;
};

}  // namespace zephon::net::testing
