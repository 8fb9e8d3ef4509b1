/*
 * Tracks one awaited request at a time. heard clears it when a matching kind or a refusal arrives
 * and notes unknown messages. check starts the clock on its first call and, after kAnswerMs, drops
 * the request and reports why.
 */
#include "net/answer_deadline.h"

namespace zephon::net {

namespace {

bool answers(AwaitedAnswer request, std::int32_t kind) {
    // A refusal answers every request.
    if (kind == kLobbyError) return true;
    switch (request) {
    case AwaitedAnswer::kLobby:
        return kind == kLobbyCreated || kind == kJoinAccepted || kind == kJoinRejected;
    case AwaitedAnswer::kList: return kind == kPublicList;
    case AwaitedAnswer::kStart: return kind == kStartMatch;
    case AwaitedAnswer::kRelay: return kind == kRelayAllocated;
    case AwaitedAnswer::kNone: return false;
    }
    return false;
}

}  // namespace

void AnswerDeadline::expect(AwaitedAnswer request) {
    awaited_ = request;
    since_ = -1;
}

void AnswerDeadline::heard(const LobbyServerMessage& message) {
    if (message.kind == kLobbyUnknown) {
        unusable_ = true;
        return;
    }
    if (answers(awaited_, message.kind)) {
        awaited_ = AwaitedAnswer::kNone;
        unusable_ = false;
    }
}

LobbyLinkFailure AnswerDeadline::check(std::int64_t now_ms) {
    if (awaited_ == AwaitedAnswer::kNone) return LobbyLinkFailure::kNone;
    if (since_ == -1) since_ = now_ms;
    if (now_ms - since_ < kAnswerMs) return LobbyLinkFailure::kNone;
    awaited_ = AwaitedAnswer::kNone;
    // Example: a first check at 5000 sets since_, and a check at 15000 gives the failure.
    return unusable_ ? LobbyLinkFailure::kBadData : LobbyLinkFailure::kNoAnswer;
}

}  // namespace zephon::net
