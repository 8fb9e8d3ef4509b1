/*
 * Reads and writes the settings in force for a run, all through the pointers of one
 * SettingsContext. load_settings reads the scheme, the value table, the environment's round
 * length, options.ini and nodename.ini. It then derives the game settings, the scheme name, the
 * key bindings and the video flags, and reports any throw as false. save_settings writes the node
 * name when it changed and options.ini when settings_dirty is set; an unreadable file at load
 * leaves its path empty, which blocks that write. pick_default_node_name draws a name from the
 * asset texts using the application seed.
 */
#include "app/settings_in_force.h"

#include <cstdlib>
#include <exception>

#include "app/game_app.h"
#include "data/platform/log.h"
#include "data/platform/replace_file.h"
#include "data/settings/ini_lines.h"
#include "data/settings/node_name.h"
#include "data/settings/settings_location.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme_search.h"
#include "data/texts/text_fields.h"
#include "presentation/asset_store.h"
#include "presentation/input/key_bindings.h"
#include "presentation/input/legacy_scancodes.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

bool automated_of(const SettingsContext& context) { return context.app->options.automated_run(); }

const fs::path& install_of(const SettingsContext& context) {
    return context.app->options.install_path;
}

// A setting read from the value table: present and non-zero, or true when the id is missing.
bool value_flag(const ValueTable& values, std::int32_t id) {
    const auto found = values.values.find(id);
    // A table without id 40 makes random_start true when options.ini does not set it.
    return found == values.values.end() || found->second != 0;
}

// Takes only the last path component, copying its UTF-8 bytes into a std::string unchanged.
std::string narrow_name(const fs::path& path) {
    const std::u8string text = path.filename().u8string();
    return std::string(text.begin(), text.end());
}

// One settings file as this run reads it, the player's own copy first (settings_location.h).
// A file that exists but cannot be read still holds the player's settings: the run goes
// on with the defaults, and the file's path is cleared so that no save at exit puts those
// defaults in its place.
template <typename Read>
auto read_settings_file(fs::path& path, Read read) {
    const fs::path file = settings_file_to_read(path);
    auto value = read(file);
    // A failed read gives an empty value. The caller then gets a default-constructed value_type,
    // and the cleared path keeps any later save from writing over that file.
    if (!value) {
        log_warn("%s cannot be read; the defaults are in force and it will not be saved over",
                 path_text(file).c_str());
        path.clear();
    }
    return value.value_or(typename decltype(value)::value_type{});
}

// The round-length override of the environment, kept apart from the value table so the
// round configuration can tell it from a value the file set.
void read_game_seconds(SettingsContext& context) {
    // An unset or empty variable leaves the value table's own entry 100 in place.
    const char* text = std::getenv("ZEPHON_GAME_SECONDS");
    if (text == nullptr || text[0] == '\0') return;
    const std::int32_t seconds = parse_atol_i32(text);
    // This must run after the value table is read, or that read would replace the override.
    context.values->values[100] = seconds;
    context.app->game_seconds = seconds;
}

}  // namespace

bool load_settings(SettingsContext& context, const fs::path& scheme_file) {
    try {
        // The whole load is under one try. A throw from the scheme, the value table or a settings
        // reader makes load_settings log it and return false, with the outputs filled only up to
        // that point.
        const bool automated = automated_of(context);
        *context.scheme = read_scheme(scheme_file);
        *context.values = read_value_table(install_of(context) / "DATA" / "RES" / "VALUELST.RES");
        read_game_seconds(context);
        *context.options_ini_path = install_of(context) / "options.ini";
        // apply_options reads the value table, so it runs after the table and the environment
        // override are in place.
        const OptionsIni options = read_settings_file(*context.options_ini_path, read_options_ini);
        apply_options(context, options, automated);
        *context.nodename_ini_path = install_of(context) / "nodename.ini";
        *context.saved_node_name = read_settings_file(*context.nodename_ini_path, read_node_name);
        context.settings->node_name = *context.saved_node_name;
        resolve_scheme_name(context, options, scheme_file, automated);
        if (options.keydef) {
            for (int player = 0; player < 2; ++player) {
                for (int slot = 0; slot < 6; ++slot) {
                    const std::int32_t code = (*options.keydef)[player][slot];
                    // A negative code leaves the binding already in place for that slot.
                    if (code >= 0) {
                        context.key_bindings->keys[player][slot] = from_legacy_scancode(code);
                    }
                }
            }
        }
        *context.fullscreen = options.fullscreen.value_or(false);
        // An automated run forces all four video flags off whatever the file says. Otherwise vsync
        // defaults to on, so uncapped defaults to false.
        if (automated) {
            *context.uncapped = false;
            *context.native_cadence = false;
            *context.show_fps = false;
            *context.soft_scaling = false;
        } else {
            *context.uncapped = !options.vsync.value_or(true);
            *context.native_cadence = options.native_cadence.value_or(false);
            *context.show_fps = options.show_fps.value_or(false);
            *context.soft_scaling = options.soft_scaling.value_or(false);
        }
        set_texture_smoothing(*context.soft_scaling && !automated ? 1 : 0);
        return true;
    } catch (const std::exception& error) {
        log_warn("%s", error.what());
        return false;
    }
}

void apply_options(SettingsContext& context, const OptionsIni& options, bool automated) {
    GameSettings& settings = *context.settings;
    const ValueTable& values = *context.values;
    // An automated run ignores the file's play settings: conveyor option 2, no team play, random
    // start, and below a play time of 150.
    if (automated) {
        *context.conveyor_option = 2;
        *context.team_play = false;
        settings.team_play = false;
        settings.random_start = true;
    } else {
        *context.conveyor_option = options.conveyor_speed;
        *context.team_play = options.team_play.value_or(false);
        settings.team_play = *context.team_play;
        // A value missing from options.ini falls back to the value table through value_flag.
        settings.random_start =
            options.random_start ? *options.random_start : value_flag(values, 40);
    }
    // A conveyor option that is still empty here, because the file had no conveyor_speed, gives
    // speed 1.
    settings.conveyor_speed = context.conveyor_option->value_or(1);
    settings.play_time = automated || !options.playtime ? 150 : *options.playtime;
    settings.stomped_bombs_detonate =
        options.stomped_bombs_detonate ? *options.stomped_bombs_detonate : value_flag(values, 46);
    settings.diseases_destroyable =
        options.diseases_destroyable ? *options.diseases_destroyable : value_flag(values, 120);
    settings.win_by_kills = options.win_by_kills.value_or(false);
    settings.goldfire = options.goldfire.value_or(false);
    settings.disable_game_music = options.disable_game_music.value_or(false);
    settings.assign_keyboards = options.assign_keyboards.value_or(false);
    settings.lost_net_revert_ai = options.lost_net_revert_ai.value_or(false);
    settings.small_memory = options.smallmemory.value_or(false);
    settings.enclosement_depth = options.enclosement_depth.value_or(1);
    settings.modem_port = options.modemport.value_or(2);
    settings.modem_irq = options.modemirq.value_or(3);
    settings.modem_baud = options.modembaud.value_or(19200);
    settings.modem_dial = options.modemdial.value_or("555-1212");
    *context.wins_needed_option = options.num_to_win_match;
}

void resolve_scheme_name(SettingsContext& context, const OptionsIni& options,
                         const fs::path& scheme_file, bool automated) {
    // A name with control characters is no scheme file's name this program would choose or
    // write back: it counts as no name.
    const bool taken = options.schemefilename && !has_control_characters(*options.schemefilename);
    // settings.scheme_file takes the options' name even when that scheme is not found later, so
    // save_settings writes the player's choice back.
    context.settings->scheme_file = taken ? *options.schemefilename : narrow_name(scheme_file);
    const bool from_command_line = !context.app->options.scheme_path.empty();
    // In each of these cases the scheme that load_settings read from scheme_file stays. Only a
    // usable, non-empty name from options.ini, with no command-line scheme, is searched for under
    // the installation.
    if (automated || from_command_line || !taken || options.schemefilename->empty()) return;
    // A named scheme that cannot be read counts as a missing one: the start goes on with the
    // default scheme rather than failing for good on every later start.
    try {
        if (find_scheme(*context.scheme, install_of(context), *options.schemefilename)) return;
        log_warn("schemefilename '%s' not found; keeping %s", options.schemefilename->c_str(),
                 narrow_name(scheme_file).c_str());
    } catch (const std::exception& error) {
        log_warn("schemefilename '%s' cannot be read (%s); keeping %s",
                 options.schemefilename->c_str(), error.what(), narrow_name(scheme_file).c_str());
    }
}

void export_key_bindings(OptionsIni& out, const SettingsContext& context) {
    out.fullscreen = *context.fullscreen;
    // vsync is written as the negation of uncapped, the same mapping load_settings reads back.
    out.vsync = !*context.uncapped;
    out.native_cadence = *context.native_cadence;
    out.show_fps = *context.show_fps;
    out.soft_scaling = *context.soft_scaling;
    KeydefTable table;
    // Every cell starts at -1, which load_settings skips. Any cell outside the two players' six
    // slots therefore leaves a binding alone on the next load.
    for (auto& player : table) player.fill(-1);
    for (int player = 0; player < 2; ++player) {
        for (int slot = 0; slot < 6; ++slot) {
            table[player][slot] = to_legacy_scancode(context.key_bindings->keys[player][slot]);
        }
    }
    out.keydef = table;
}

void store_node_name(SettingsContext& context) {
    const std::string& name = context.settings->node_name;
    // Nothing is written in an automated run, after an unreadable nodename.ini, for an empty name,
    // or when the name equals the one last read or saved.
    if (automated_of(context) || context.nodename_ini_path->empty() || name.empty() ||
        name == *context.saved_node_name) {
        return;
    }
    try {
        // saved_node_name is updated only after a successful save, so a failed save is tried again
        // on the next call.
        save_node_name(settings_file_to_write(*context.nodename_ini_path), name);
        *context.saved_node_name = name;
    } catch (const std::exception& error) {
        log_warn("nodename.ini save failed: %s", error.what());
    }
}

void save_settings(SettingsContext& context) {
    store_node_name(context);
    // The node name is handled even when nothing else changed. options.ini is written only when a
    // setting was marked changed and the file was readable at load.
    if (!*context.settings_dirty || context.options_ini_path->empty()) return;
    const GameSettings& settings = *context.settings;
    OptionsIni out;
    out.team_play = settings.team_play;
    out.random_start = settings.random_start;
    out.conveyor_speed = settings.conveyor_speed;
    out.stomped_bombs_detonate = settings.stomped_bombs_detonate;
    out.win_by_kills = settings.win_by_kills;
    out.goldfire = settings.goldfire;
    out.enclosement_depth = settings.enclosement_depth;
    out.playtime = settings.play_time;
    out.assign_keyboards = settings.assign_keyboards;
    out.lost_net_revert_ai = settings.lost_net_revert_ai;
    out.smallmemory = settings.small_memory;
    out.diseases_destroyable = settings.diseases_destroyable;
    out.disable_game_music = settings.disable_game_music;
    // An empty scheme name leaves schemefilename unset instead of writing an empty value.
    if (!settings.scheme_file.empty()) out.schemefilename = settings.scheme_file;
    export_key_bindings(out, context);
    // settings_dirty is cleared only after the write succeeds, so after a failure the changes stay
    // pending for the next save.
    try {
        save_options(settings_file_to_write(*context.options_ini_path), out);
        *context.settings_dirty = false;
    } catch (const std::exception& error) {
        log_warn("options.ini save failed: %s", error.what());
    }
}

// Runs only for an empty node name outside automated runs.
void pick_default_node_name(SettingsContext& context) {
    if (!context.settings->node_name.empty() || automated_of(context)) return;
    const auto found = context.values->values.find(47);
    // n comes from value 47, or 49 when that id is missing. The first application seed is then
    // advanced by one linear congruential step, wrapping modulo 2^32.
    const std::int64_t n = found == context.values->values.end() ? 49 : found->second;
    std::uint32_t& seed = (*context.app_seed)[0];
    seed = seed * 1664525u + 1013904223u;
    // The seed's high 16 bits, modulo n, pick k, and an n below 1 gives k 0. From seed 0, the step
    // gives 1013904223, the shift gives 15470, and with n 49 that is k 35 and text id 535.
    const std::int64_t k = n < 1 ? 0 : static_cast<std::int64_t>(seed >> 16) % n;
    context.settings->node_name = context.assets->text(static_cast<int>(500 + k), "Quillfire");
}

}  // namespace zephon::game
