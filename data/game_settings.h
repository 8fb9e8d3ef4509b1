#pragma once
// The game settings in force: read from "options.ini" at start-up, edited by the options
// screens, copied into the rules of every round and written back at exit. A plain record;
// the steps that load, apply and save it live with the application.
#include <cstdint>
#include <string>

namespace zephon::game {

struct GameSettings {
    bool team_play = false;
    bool random_start = true;
    std::int32_t conveyor_speed = 1;
    bool stomped_bombs_detonate = true;
    bool win_by_kills = false;
    bool goldfire = false;
    std::int32_t enclosement_depth = 1;
    std::string scheme_file;
    std::int32_t play_time = 150;  // seconds; 1001 stands for an untimed round
    bool assign_keyboards = false;
    bool diseases_destroyable = true;
    bool lost_net_revert_ai = false;
    bool disable_game_music = false;
    bool small_memory = false;
    std::string node_name;
    std::int32_t modem_port = 2;
    std::int32_t modem_irq = 3;
    std::int32_t modem_baud = 19200;
    std::string modem_dial = "555-1212";

    bool operator==(const GameSettings&) const = default;
};

}  // namespace zephon::game
