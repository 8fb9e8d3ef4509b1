#pragma once
// Cleaning of the free texts that other players send through the matchmaking server
// (chat lines and sender names) before they are shown or sent: printable ASCII only.

#include <cstdint>
#include <string>

namespace zephon::net {

// Keeps bytes 0x20 to 0x7E, stops once max bytes are kept, then trims blanks at both ends
// (so leading blanks count toward the limit).
std::string sanitize_lobby_text(const std::string& text, std::uint64_t max);
std::string sanitize_chat_name(const std::string& text);  // at most 16
std::string sanitize_chat_text(const std::string& text);  // at most 120

}  // namespace zephon::net
