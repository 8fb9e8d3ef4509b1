// libFuzzer target: binary match configurations. A refused blob must leave the output
// untouched and name a reason; an accepted one must be written back byte for byte, apart
// from flag bytes, which are written as 0 or 1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/match_config_codec.h"

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "codec fault: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephon;
    sim::MatchConfig before;
    before.starts = {{3, 4}};
    before.seed = 99;
    sim::MatchConfig out = before;
    std::string reason;
    if (!net::decode_match_config(data, size, &out, &reason)) {
        require(out == before, "refused blob changed the configuration");
        require(!reason.empty(), "refusal without a reason");
        return 0;
    }
    const auto blob = net::encode_match_config(out);
    require(blob.size() == size, "rewritten length");
    sim::MatchConfig back;
    require(net::decode_match_config(blob.data(), blob.size(), &back), "rewritten blob refused");
    require(back == out, "rewritten blob decodes differently");
    require(net::encode_match_config(back) == blob, "second writing differs");
    return 0;
}
