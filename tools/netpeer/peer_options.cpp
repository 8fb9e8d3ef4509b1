/*
 * Turns the command line into PeerOptions. Flags set booleans, and each value option is a setter
 * in a table that parses its text into its field. The result is rejected unless the WebSocket URL,
 * the probe address and the install directory were all given.
 */
#include "tools/netpeer/peer_options.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "net/host_port.h"

namespace zephon::netpeer {
namespace {

// strtoll with base 0 accepts decimal, 0x hex and leading-zero octal, so "010" is 8. An empty
// text, trailing characters or a value outside [low, high] fails and leaves out untouched.
// Out-of-range text clamps to the long long limits, which every range used here rejects.
bool parse_int(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 0);
    if (*text == '\0' || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

bool parse_peer_options(int argc, char** argv, PeerOptions& o) {
    using Setter = std::function<bool(const char*)>;
    // Each setter holds a reference to its field in o and casts the checked value to the field's
    // type; the ranges keep it within that type.
    const auto number = [](auto& field, long long low, long long high) {
        return Setter([&field, low, high](const char* text) {
            long long value = 0;
            if (!parse_int(text, low, high, value)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(value);
            return true;
        });
    };
    const auto text = [](std::string& field) {
        return Setter([&field](const char* value) {
            field = value;
            return true;
        });
    };
    const std::map<std::string, Setter> with_value = {
        {"--ws", text(o.ws_url)},
        {"--probe",
         [&o](const char* value) {
             // The probe option fills host and port together and fails with whatever
             // split_host_port reports.
             return net::split_host_port(value, &o.probe_host, &o.probe_port);
         }},
        {"--install", text(o.install)},
        {"--summary", text(o.summary_path)},
        {"--name", text(o.name)},
        {"--join", text(o.join_code)},
        {"--max-seats", number(o.max_seats, 2, 10)},
        {"--players", number(o.players, 1, 10)},
        {"--computers", number(o.computers, 0, 9)},
        {"--rounds", number(o.rounds, 1, 1000)},
        {"--round-seconds", number(o.round_seconds, 0, 99999)},
        {"--round-base", number(o.round_base, 0, 1023)},
        {"--silence-limit", number(o.silence_limit, 1, 100000)},
        {"--input-seed", number(o.input_seed, 0, 0xFFFFFFFFll)},
        {"--build-hash", number(o.build_hash, 0, 0xFFFFFFFFll)},
        {"--limit-s", number(o.limit_s, 1, 3600)},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--public") {
            o.is_public = true;
        } else if (arg == "--lost-to-ai") {
            o.lost_to_ai = true;
        } else if (arg == "--leave-in-lobby") {
            o.leave_in_lobby = true;
        } else if (const auto it = with_value.find(arg); it != with_value.end() && i + 1 < argc) {
            if (!it->second(argv[++i])) {
                std::fprintf(stderr, "oq-netpeer: bad value for %s\n", arg.c_str());
                return false;
            }
        } else {
            std::fprintf(stderr, "oq-netpeer: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    // Checked after all arguments, so options may come in any order.
    if (o.ws_url.empty() || o.probe_host.empty() || o.install.empty()) {
        std::fprintf(stderr,
                     "usage: oq-netpeer --ws URL --probe HOST:PORT --install DIR [--join CODE | "
                     "--max-seats N [--public]] [--players N] [--computers N] [--rounds N] "
                     "[--round-seconds S] [--round-base B] [--silence-limit P] [--lost-to-ai] "
                     "[--input-seed S] [--build-hash H] [--leave-in-lobby] [--limit-s S] "
                     "[--summary FILE] [--name NAME]\n");
        return false;
    }
    return true;
}

}  // namespace zephon::netpeer
