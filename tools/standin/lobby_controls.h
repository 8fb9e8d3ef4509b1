#pragma once
// The stand-in's test controls: one command per line on standard input, one answer line
// on standard output. Commands:
//   candidates pass | candidates silent | candidates map FROM TO ADDR[,ADDR...]
//   relay grant | relay refuse | relay delay MS
//   inject CODE SEAT TEXT     (the rest of the line, sent raw to that member)
//   disconnect CODE SEAT | disconnect all   (all: every connection, in a lobby or not)
//   code fixed CODE | code random    (the code of the lobbies created from now on)
//   list raw TEXT | list normal      (the answer to "ListPublic", sent as it stands)
//   hub host | hub SEAT              (the hub seat of the matches started from now on)
//   stats                            (lobbies, members, relays; open connections and
//                                     the bytes of messages and answers they hold)
//   received                         (what the clients sent: types, visibilities, chat)
//   issued                           (each code, lobby id, host token and allocation id
//                                     handed out, the latest thousand)
// Answers: "OK <command>", "ERR <line>", "STATS {json}", "RECEIVED {json}" or
// "ISSUED [json]".

#include <string>

#include "tools/standin/lobby_rooms.h"
#include "tools/standin/lobby_server.h"
#include "tools/standin/relay_service.h"

namespace zephon::standin {

std::string run_control(const std::string& line, LobbyRooms& rooms, RelayService& relay,
                        const LobbyServer& server);

}  // namespace zephon::standin
