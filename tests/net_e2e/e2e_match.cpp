#include "tests/net_e2e/e2e_match.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/sample_install.h"

namespace zephon::net::testing {

E2eMatch::E2eMatch(const std::vector<std::string>& standin_args) {
    char pattern[] = "/tmp/oq-e2e-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) folder_ = pattern;
    std::vector<std::string> argv = {ZEPHON_STANDIN_PATH};
    argv.insert(argv.end(), standin_args.begin(), standin_args.end());
    standin_ = std::make_unique<ChildProcess>(argv);
    const std::string ready = standin_->expect("READY ");
    // Any early return leaves ready_ false and `common` empty; each test stops at its ready()
    // assertion.
    if (ready.empty()) return;
    const auto info = nlohmann::json::parse(ready, nullptr, false);
    if (!info.is_object()) return;
    ws_url_ = info.value("ws", "");
    probe_ = info.value("probe", "");
    ready_ = !ws_url_.empty() && !probe_.empty();
    // A peer's own limit ends a stuck run; far above a match even on a loaded machine.
    common = {"--round-seconds", "5", "--limit-s", "120"};
}

E2eMatch::~E2eMatch() {
    peers_.clear();
    proxy_.reset();
    standin_.reset();
    // ZEPHON_E2E_KEEP keeps the summaries for a look after a failure.
    if (!folder_.empty() && std::getenv("ZEPHON_E2E_KEEP") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string E2eMatch::control(const std::string& line) {
    standin_->write_line(line);
    return standin_->read_line();
}

bool E2eMatch::await_members(int members) {
    // Asked again until the count is reached, for as long as every peer runs: one that
    // ended (by itself or at its limit) will not come.
    for (;;) {
        const std::string answer = control("stats");
        if (answer.rfind("STATS ", 0) != 0) return false;
        const auto stats = nlohmann::json::parse(answer.substr(6), nullptr, false);
        if (stats.is_object() && stats.value("members", 0) >= members) return true;
        for (const auto& peer : peers_)
            if (!peer->running()) return false;
        ::poll(nullptr, 0, 50);
    }
}

bool E2eMatch::await_proxy_traffic(int datagrams) {
    for (;;) {
        proxy_->write_line("stats");
        const auto stats = nlohmann::json::parse(proxy_->expect("STATS "), nullptr, false);
        // The stats object is keyed by direction, and an empty one would leave `enough` true with
        // nothing checked, so it counts as failure. With 60 datagrams, for example, each
        // direction's "delivered" must be at least 60.
        if (!stats.is_object() || stats.empty()) return false;
        bool enough = true;
        for (const auto& [direction, counts] : stats.items())
            enough = enough && counts.value("delivered", 0) >= datagrams;
        if (enough) return true;
        for (const auto& peer : peers_)
            if (!peer->running()) return false;
        ::poll(nullptr, 0, 50);
    }
}

std::vector<std::pair<int, int>> E2eMatch::start_proxy(int pairs,
                                                       const std::vector<std::string>& sets,
                                                       std::uint64_t seed) {
    std::vector<std::string> argv = {
        ZEPHON_UDPPROXY_PATH, "--pairs", std::to_string(pairs), "--seed", std::to_string(seed),
        "--duration-s",       "120"};
    for (const std::string& s : sets) {
        argv.push_back("--set");
        argv.push_back(s);
    }
    proxy_ = std::make_unique<ChildProcess>(argv);
    std::vector<std::pair<int, int>> out;
    // READY carries `pairs` as one port pair per proxy pair, e.g. [[x0,y0],[x1,y1]] for two. A
    // line that does not parse as an object leaves the result empty.
    const auto info = nlohmann::json::parse(proxy_->expect("READY "), nullptr, false);
    if (!info.is_object()) return out;
    for (const auto& pair : info["pairs"]) out.emplace_back(pair[0], pair[1]);
    return out;
}

std::string E2eMatch::proxy_stats() {
    // Once the input is closed no more controls can be written, so this is the last reading.
    // expect skips any other lines before the STATS one.
    proxy_->close_input();
    return proxy_->expect("STATS ");
}

int E2eMatch::start_peer(std::vector<std::string> args) {
    // The index is the count before the push. The third peer gets k = 2: summary file peer2.json,
    // name P2 and input seed 102. finish reads the same file name back.
    const int k = static_cast<int>(peers_.size());
    std::vector<std::string> argv = {ZEPHON_NETPEER_PATH,
                                     "--ws",
                                     ws_url_,
                                     "--probe",
                                     probe_,
                                     "--install",
                                     test::sample_install(false).string(),
                                     "--summary",
                                     folder_ + "/peer" + std::to_string(k) + ".json",
                                     "--name",
                                     "P" + std::to_string(k),
                                     "--input-seed",
                                     std::to_string(100 + k)};
    argv.insert(argv.end(), common.begin(), common.end());
    argv.insert(argv.end(), args.begin(), args.end());
    peers_.push_back(std::make_unique<ChildProcess>(argv));
    return k;
}

int E2eMatch::host(const std::vector<std::string>& args) { return start_peer(args); }

int E2eMatch::join(const std::string& code, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--join", code};
    all.insert(all.end(), args.begin(), args.end());
    return start_peer(all);
}

std::string E2eMatch::code(int k) { return peer(k).expect("CODE "); }

std::vector<nlohmann::json> E2eMatch::finish() {
    std::vector<nlohmann::json> out;
    exit_codes.clear();
    for (std::size_t k = 0; k < peers_.size(); ++k) {
        // Peers are waited for in index order. A peer that wrote no summary, or one that does not
        // parse, yields an empty object, so the indices still match the peers.
        exit_codes.push_back(peers_[k]->wait());
        std::ifstream file(folder_ + "/peer" + std::to_string(k) + ".json");
        std::stringstream text;
        text << file.rdbuf();
        const auto summary = nlohmann::json::parse(text.str(), nullptr, false);
        out.push_back(summary.is_object() ? summary : nlohmann::json::object());
    }
    return out;
}

std::string check_agreement(const std::vector<nlohmann::json>& s, const std::string& path,
                            const std::string& first_path) {
    if (s.empty()) return "no summaries";
    std::ostringstream out;
    // Peer 0 is the reference, so for it the comparisons only catch a desync, a negative end tick,
    // an unconfirmed end or an empty final hash.
    const nlohmann::json& ref = s[0];
    for (std::size_t k = 0; k < s.size(); ++k) {
        const nlohmann::json& m = s[k];
        if (m.value("result", "") != "completed") {
            out << "peer " << k << " ended with " << m.value("result", "nothing") << " ("
                << m.value("error", "") << "); ";
            continue;
        }
        // In a star of four, peer 0 must show " path=starhub " and peers 1 to 3 " path=direct ".
        // The surrounding spaces keep one path name from matching inside another.
        const std::string& expected = k == 0 && !first_path.empty() ? first_path : path;
        if (m["netdiag"].get<std::string>().find(" path=" + expected + " ") == std::string::npos) {
            out << "peer " << k << " netdiag: " << m["netdiag"].get<std::string>() << "; ";
        }
        if (m["rounds"].size() != ref["rounds"].size()) {
            out << "peer " << k << " played " << m["rounds"].size() << " rounds; ";
            // Rounds are compared by index, so a round-count mismatch skips every per-round check
            // for this peer.
            continue;
        }
        for (std::size_t r = 0; r < m["rounds"].size(); ++r) {
            const auto& mine = m["rounds"][r];
            const auto& theirs = ref["rounds"][r];
            if (mine["desync"].get<bool>()) out << "peer " << k << " desync in round " << r << "; ";
            if (mine["end_tick"] != theirs["end_tick"] ||
                mine["end_tick"].get<std::int64_t>() < 0) {
                out << "peer " << k << " end tick " << mine["end_tick"] << " vs "
                    << theirs["end_tick"] << "; ";
            }
            if (mine["confirmed_tick"].get<std::int64_t>() < mine["end_tick"].get<std::int64_t>()) {
                out << "peer " << k << " confirmed only " << mine["confirmed_tick"] << "; ";
            }
            if (mine["final_hash"] != theirs["final_hash"] || mine["final_hash"] == "") {
                out << "peer " << k << " final hash differs in round " << r << "; ";
            }
            if (mine["hashes"] != theirs["hashes"]) {
                out << "peer " << k << " hash log differs in round " << r << "; ";
            }
        }
    }
    return out.str();
}

}  // namespace zephon::net::testing
