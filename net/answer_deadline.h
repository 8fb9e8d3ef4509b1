#pragma once
// How long the lobby flow waits for the matchmaker's answer to a request, and why it gives
// up. A server that says nothing does not answer; one that sent only what cannot be used
// (text that is not a message, unknown or malformed messages) sends bad data. What a
// server may send at any time (heartbeat acknowledgements, roster, chat, candidates) is
// neither an answer nor bad data.
//
// The wait starts at the first check after the request went out, so that a request sent
// outside a step needs no clock of its own.

#include <cstdint>

#include "net/lobby_link_failure.h"
#include "net/lobby_messages.h"

namespace zephon::net {

enum class AwaitedAnswer : std::uint8_t {
    kNone = 0,
    kLobby,  // "CreateLobby" or "JoinByCode"
    kList,   // "ListPublic"
    kStart,  // the host's "StartMatch"
    kRelay,  // "AllocateRelay"
};

class AnswerDeadline {
public:
    // The stand-in answers within milliseconds and a real matchmaker within a second or
    // two; ten seconds leave room for a slow network without leaving a player staring at
    // "CONTACTING THE SERVER..." for long.
    static constexpr std::int64_t kAnswerMs = 10000;

    // A new request replaces the one waited for.
    void expect(AwaitedAnswer request);
    // Every message the server sent, in arrival order.
    void heard(const LobbyServerMessage& message);
    void cancel() { awaited_ = AwaitedAnswer::kNone; }

    // kNone while the answer may still come (or nothing is awaited); kBadData or kNoAnswer
    // once the time is up, and then nothing is awaited any more.
    LobbyLinkFailure check(std::int64_t now_ms);

private:
    AwaitedAnswer awaited_ = AwaitedAnswer::kNone;
    std::int64_t since_ = -1;
    bool unusable_ = false;  // since the last answer
};

}  // namespace zephon::net
