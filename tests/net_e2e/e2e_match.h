#pragma once
// One end-to-end scenario: the stand-in matchmaker, optionally the lossy UDP proxy, and one
// oq-netpeer process per player, all on loopback ports the system chooses, on the generated
// sample installation. Every wait is for what the programs print or for their end.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"

namespace zephon::net::testing {

using test::ChildProcess;

class E2eMatch {
public:
    explicit E2eMatch(const std::vector<std::string>& standin_args = {});
    ~E2eMatch();

    bool ready() const { return ready_; }
    // One stand-in control; its answer line.
    std::string control(const std::string& line);
    // Waits until the stand-in's lobbies hold at least `members` members in all; false when
    // the stand-in stops answering or a peer ends first.
    bool await_members(int members);
    // Starts the proxy with `pairs` pairs and the settings; the pairs' ports.
    std::vector<std::pair<int, int>> start_proxy(int pairs, const std::vector<std::string>& sets,
                                                 std::uint64_t seed = 1);
    ChildProcess& proxy() { return *proxy_; }
    // Waits until the proxy has delivered at least `datagrams` in every direction; false
    // when the proxy or a peer ends first.
    bool await_proxy_traffic(int datagrams);
    std::string proxy_stats();

    // Starts a hosting peer; returns its index. code() waits for its lobby code.
    int host(const std::vector<std::string>& args);
    int join(const std::string& code, const std::vector<std::string>& args);
    std::string code(int peer);
    ChildProcess& peer(int k) { return *peers_[static_cast<std::size_t>(k)]; }
    // Waits for every peer to end; their summaries (an empty object for a missing one).
    std::vector<nlohmann::json> finish();
    std::vector<int> exit_codes;

    std::vector<std::string> common;  // added to every peer's command line

private:
    int start_peer(std::vector<std::string> args);

    std::string folder_;
    std::unique_ptr<ChildProcess> standin_;
    std::unique_ptr<ChildProcess> proxy_;
    std::vector<std::unique_ptr<ChildProcess>> peers_;
    std::string ws_url_;
    std::string probe_;
    bool ready_ = false;
};

// "" when every summary completed with the same end tick, the same per-tick hashes and
// final hash in every round, without a desync, and each netdiag line names the path (the
// first peer's `first_path` when given: the hub of a star); else what differs.
std::string check_agreement(const std::vector<nlohmann::json>& summaries, const std::string& path,
                            const std::string& first_path = "");

}  // namespace zephon::net::testing
