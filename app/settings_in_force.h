#pragma once
// Moving the settings in force between the settings files and the application: loading at
// start-up, saving at exit, and the default node name. Every step works on a bundle of
// pointers into the application object.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/game_settings.h"
#include "data/settings/options_ini.h"
#include "data/texts/scheme.h"

namespace zephon::game {

class GameApp;
class AssetStore;
struct ValueTable;
struct KeyBindings;

// Nineteen non-owning pointers into the application, in this order.
struct SettingsContext {
    GameApp* app = nullptr;
    AssetStore* assets = nullptr;
    Scheme* scheme = nullptr;
    ValueTable* values = nullptr;
    KeyBindings* key_bindings = nullptr;
    GameSettings* settings = nullptr;
    bool* settings_dirty = nullptr;
    std::optional<std::int32_t>* conveyor_option = nullptr;
    std::optional<std::int32_t>* wins_needed_option = nullptr;
    bool* team_play = nullptr;
    bool* fullscreen = nullptr;
    bool* uncapped = nullptr;
    bool* native_cadence = nullptr;
    bool* show_fps = nullptr;
    bool* soft_scaling = nullptr;
    std::array<std::uint32_t, 4>* app_seed = nullptr;
    std::filesystem::path* options_ini_path = nullptr;
    std::filesystem::path* nodename_ini_path = nullptr;
    std::string* saved_node_name = nullptr;
};

// The scheme, "VALUELST.RES", "options.ini", "nodename.ini", key bindings and display
// flags. False, after the cause is logged, when any step throws.
bool load_settings(SettingsContext& context, const std::filesystem::path& scheme_file);
void apply_options(SettingsContext& context, const OptionsIni& options, bool automated);
void resolve_scheme_name(SettingsContext& context, const OptionsIni& options,
                         const std::filesystem::path& scheme_file, bool automated);
// Writes "nodename.ini" for a changed name and "options.ini" when the settings are marked
// changed; failures are logged and leave the dirty mark set.
void save_settings(SettingsContext& context);
void export_key_bindings(OptionsIni& out, const SettingsContext& context);
void store_node_name(SettingsContext& context);
void pick_default_node_name(SettingsContext& context);

}  // namespace zephon::game
