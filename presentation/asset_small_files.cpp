// The small data files of the game folder itself: the font, the message texts and the ten
// colour remaps. None is required, and a failed read keeps what the store held before.
#include <exception>
#include <string>

#include "data/platform/log.h"
#include "data/texts/messages.h"
#include "presentation/asset_store.h"
#include "presentation/file_probe.h"

namespace zephon::game {

void AssetStore::load_font_file(const std::filesystem::path& game_folder) {
    try {
        const std::filesystem::path path = game_folder / "FONT6.FON";
        if (!probe_exists(path)) return;
        font = read_fon(path);
    } catch (const std::exception& e) {
        log_warn("FONT6.FON load failed: %s", e.what());
    }
}

void AssetStore::load_messages(const std::filesystem::path& game_folder) {
    try {
        const std::filesystem::path path = game_folder / "MESSAGES.TXT";
        if (!probe_exists(path)) return;
        messages = read_messages(path);
    } catch (const std::exception& e) {
        log_warn("MESSAGES.TXT load failed: %s", e.what());
    }
}

void AssetStore::load_remap(const std::filesystem::path& game_folder, int colour) {
    if (colour < 0 || colour >= kPlayerColours) return;
    try {
        const std::filesystem::path path = game_folder / (std::to_string(colour) + ".RMP");
        if (!probe_exists(path)) {
            log_warn("%d.RMP missing; using fallback recolour", colour);
            return;
        }
        const ColourRemap remap = read_remap(path);
        remaps[colour] = remap.map;
        tints[colour] = remap.tint;
        has_remap[colour] = true;
    } catch (const std::exception& e) {
        log_warn("%d.RMP load failed (%s); using fallback recolour", colour, e.what());
    }
}

}  // namespace zephon::game
