#pragma once
// The matchmaking server as the flow tests script it: the flow's link seam with switches
// for "connected" and for the link's failure, every text the flow sends (parsed), and
// server texts queued for the flow's next step.

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

#include "net/lobby_flow.h"

namespace zephon::net::testing {

class ScriptedServer final : public LobbyLink {
public:
    bool connect(const std::string& url) override {
        connect_calls.push_back(url);
        return true;
    }
    bool is_connected() const override { return connected; }
    LobbyLinkFailure failure() const override { return failed; }
    void poll_messages(const std::function<void(const LobbyServerMessage&)>& handler) override {
        while (!inbox.empty()) {
            const std::string text = inbox.front();
            inbox.pop_front();
            handler(parse_server_message(text));
        }
    }
    void send_text(const std::string& text) override {
        sent.push_back(nlohmann::json::parse(text));
    }

    void push(const nlohmann::json& message) { inbox.push_back(message.dump()); }
    void push_raw(const std::string& text) { inbox.push_back(text); }

    // The sent messages of one type.
    std::vector<nlohmann::json> of_type(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& m : sent) {
            if (m.value("type", "") == type) out.push_back(m);
        }
        return out;
    }

    bool connected = false;
    LobbyLinkFailure failed = LobbyLinkFailure::kNone;
    std::vector<std::string> connect_calls;
    std::vector<nlohmann::json> sent;
    std::deque<std::string> inbox;
};

}  // namespace zephon::net::testing
