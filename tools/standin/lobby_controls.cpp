/*
 * Turns one test-control line into one answer line. The first word picks the command and the words
 * after it are its arguments. Each command reads or changes LobbyRooms, RelayService or
 * LobbyServer through their public calls, and nothing is kept here between calls. A line that does
 * not parse, or a call that reports failure, is answered with ERR followed by the whole line.
 */
#include "tools/standin/lobby_controls.h"

#include <sstream>
#include <vector>

namespace zephon::standin {

namespace {

// Empty parts are dropped, so "a,,b" gives {"a", "b"} and an empty text gives no parts at all.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// True only when stoi uses the whole text: "12x" stops after 2 characters and fails. An empty text
// or a value past the int range throws and is caught as false. out is written whenever stoi parses
// a prefix, even when false is returned.
bool to_int(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Adds relay totals to the room counts. Frames and bytes are summed over both directions of every
// allocation a live lobby holds, and ids the relay no longer reports are skipped. The relay's
// allocation count and the server's connection figures come last.
nlohmann::json stats(const LobbyRooms& rooms, const RelayService& relay,
                     const LobbyServer& server) {
    nlohmann::json out = rooms.stats();
    std::uint64_t frames = 0;
    std::uint64_t bytes = 0;
    for (const std::string& id : rooms.granted_allocations()) {
        if (const auto counters = relay.counters(id)) {
            frames += counters->frames[0] + counters->frames[1];
            bytes += counters->bytes[0] + counters->bytes[1];
        }
    }
    out["allocations"] = relay.allocation_count();
    out["relay_frames"] = frames;
    out["relay_bytes"] = bytes;
    out["connections"] = server.open_connections();
    out["held_bytes"] = server.held_bytes();
    return out;
}

}  // namespace

std::string run_control(const std::string& line, LobbyRooms& rooms, RelayService& relay,
                        const LobbyServer& server) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    // Both answers are built before dispatch. The one-line returns below use the comma operator:
    // "return rooms.fix_code(""), ok;" applies the change first and then answers OK.
    const std::string ok = "OK " + command;
    const std::string refused = "ERR " + line;
    if (command == "stats") return "STATS " + stats(rooms, relay, server).dump();
    if (command == "received") return "RECEIVED " + rooms.received().dump();
    if (command == "issued") return "ISSUED " + rooms.issued().dump();
    if (command == "code") {
        std::string mode;
        std::string code;
        words >> mode;
        // An empty fixed code puts new_code back on random codes.
        if (mode == "random") return rooms.fix_code(""), ok;
        if (mode != "fixed" || !(words >> code)) return refused;
        return rooms.fix_code(code), ok;
    }
    if (command == "hub") {
        std::string mode;
        int seat = 0;
        words >> mode;
        if (mode == "host") return rooms.fix_hub(std::nullopt), ok;
        // Seats 0 to 9 only, since a lobby has at most ten seats. "hub host" clears the fixed hub.
        if (!to_int(mode, seat) || seat < 0 || seat > 9) return refused;
        return rooms.fix_hub(seat), ok;
    }
    if (command == "list") {
        std::string mode;
        words >> mode;
        if (mode == "normal") return rooms.answer_lists_with(""), ok;
        std::string text;
        std::getline(words, text);
        // This is the rest of the line after the mode, with only the one separating space removed,
        // so "list raw  x" keeps " x".
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        if (mode != "raw" || text.empty()) return refused;
        return rooms.answer_lists_with(text), ok;
    }
    if (command == "candidates") {
        std::string mode;
        words >> mode;
        if (mode == "pass") return rooms.pass_candidates(), ok;
        if (mode == "silent") return rooms.silence_candidates(), ok;
        std::string from;
        std::string to;
        std::string addrs;
        int from_seat = 0;
        int to_seat = 0;
        // FROM and TO must be whole integers. ADDR is one word split on commas, and each part
        // becomes one host address for that pair.
        if (mode != "map" || !(words >> from >> to >> addrs) || !to_int(from, from_seat) ||
            !to_int(to, to_seat)) {
            return refused;
        }
        rooms.map_candidates(from_seat, to_seat, split(addrs, ','));
        return ok;
    }
    if (command == "relay") {
        std::string mode;
        words >> mode;
        if (mode == "grant") {
            relay.set_refuse(false);
            relay.set_delay_ms(0);
            return ok;
        }
        if (mode == "refuse") return relay.set_refuse(true), ok;
        std::string delay;
        int delay_ms = 0;
        // A delay, like grant, also lifts any refusal. A negative or non-numeric delay is refused.
        if (mode != "delay" || !(words >> delay) || !to_int(delay, delay_ms) || delay_ms < 0) {
            return refused;
        }
        relay.set_refuse(false);
        relay.set_delay_ms(delay_ms);
        return ok;
    }
    // This is matched on the whole line before the general disconnect, so only the exact text
    // "disconnect all" closes everything.
    if (line == "disconnect all") return rooms.disconnect_all(), ok;
    if (command == "inject" || command == "disconnect") {
        std::string code;
        std::string seat_text;
        int seat = 0;
        if (!(words >> code >> seat_text) || !to_int(seat_text, seat)) return refused;
        // OK only when the lobby code exists and that seat is taken.
        if (command == "disconnect") return rooms.disconnect(code, seat) ? ok : refused;
        std::string text;
        std::getline(words, text);
        // One space after SEAT is dropped, and the remaining text, which may be empty, goes out
        // unchanged.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        return rooms.inject(code, seat, text) ? ok : refused;
    }
    return refused;
}

}  // namespace zephon::standin
