#pragma once
// Runs the oq-standin program for one test: waits for its READY line, sends it test
// controls and reads their answers. The waits are for its lines or its end, never on a
// clock; the helper's hard limit per child (kHardLimitS) ends a stand-in that hangs, and
// it dies with the test. The program ends when the helper closes its standard input (and
// is killed if it does not).

#include <cstdint>
#include <functional>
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
    // The system's number for the program (0 when it never started).
    long pid() const { return process_ ? process_->pid() : 0; }
    // Far above any test even on two loaded cores: a guard against a hung stand-in only.
    static constexpr int kHardLimitS = 600;
    // True until the program has ended.
    bool running();
    // One control line; its one answer line ("" when the stand-in ended first).
    std::string control(const std::string& line);
    // Asks for its stats until its lobbies hold `members` members in all; false when it
    // ended first, or when `gone` says that what was to come has ended (the programs that
    // were to join, each ended by itself or by its hard limit).
    bool await_members(int members, const std::function<bool()>& gone = {});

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
