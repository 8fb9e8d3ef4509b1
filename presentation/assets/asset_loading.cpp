// The loading step of start-up: every fixed set, the icons, the death
// animations, the small files and the HD variants, with progress for the
// loading bar. Only the core sets and the icons are required; every other file
// may be missing or broken.
#include <array>
#include <exception>
#include <string>

#include "data/decoders/pcx.h"
#include "data/platform/log.h"
#include "presentation/asset_store.h"
#include "presentation/assets/asset_load_context.h"
#include "presentation/file_probe.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

// There are thirteen names, one for each slot of `icons`, in the same power-up order. Each name is
// read as "<name>.PCX" from "RES", and also from "DATA_HD/RES" when that file exists.
const char* const kIconNames[13] = {"POWBOMB",  "POWFLAME", "POWDISEA", "POWKICK", "POWSKATE",
                                    "POWPUNCH", "POWGRAB",  "POWSPOOG", "POWGOLD", "POWTRIG",
                                    "POWJELLY", "POWEBOLA", "POWRAND"};

// These are tried in this order, and the first file whose set has a non-empty "ring" sequence
// becomes `ring_set`.
const char* const kRingCandidates[4] = {"MISC.ANI", "ROULETTE.ANI", "EXTRAS.ANI", "CURSOR.ANI"};

// The files XPLODE1.ANI to XPLODE32.ANI are each probed. This count is also the number of progress
// steps the XPLODE pass adds.
constexpr int kXplodeFiles = 32;

// HD animation sets sit in a parallel tree, so "X.ANI" in "DATA/ANI" has its twin at
// "DATA_HD/ANI/X.ANI".
fs::path hd_ani_dir(const fs::path& game_dir) { return game_dir / "DATA_HD" / "ANI"; }

}  // namespace

bool AssetStore::load_all(SDL_Renderer* target, const fs::path& game_folder,
                          const std::function<void(float)>& progress) {
    // `renderer` is stored first because every step below creates its textures through this member
    // rather than through the context.
    renderer = target;
    AssetLoadContext context;
    context.renderer = target;
    context.game_dir = game_folder;
    context.ani_dir = game_folder / "DATA" / "ANI";
    context.res_dir = game_folder / "DATA" / "RES";
    context.snap_palette = &palette;
    context.progress = &progress;
    // Whether the HD folder is there; a folder that cannot be looked at counts as absent.
    hd_unreadable = false;
    // The classic steps are 87: palette 1, core 1, secondary 7, ring 1, texts and remaps 12, poses
    // 20, icons 13, XPLODE 32. HD adds the 34 variant steps. load_hd_variants steps either way, so
    // a classic load reaches 121 steps and the fraction is clamped at 1.
    context.total_steps = probe_hd(game_folder / "DATA_HD") ? AssetLoadContext::kHdSteps
                                                            : AssetLoadContext::kClassicSteps;

    try {
        palette = read_classic_palette(game_folder / "COLOR.PAL");
    } catch (const std::exception& e) {
        log_warn("COLOR.PAL unavailable (%s); classic colour snap disabled", e.what());
    }
    // This step counts the palette, whether the read worked or not.
    context.step();

    // Optional files catch their own errors inside the steps. Any exception that escapes, such as
    // a missing core set or icon, ends the whole load with false.
    try {
        load_core_sets(context);
        load_secondary_sets(context);
        find_ring_set(context);
        load_texts_and_remaps(context);
        load_pose_sets(context);
        load_icons(context);
        load_xplode_sets(context);
        load_hd_variants(context);
        // Sets without colour copies need neither their pixels nor their HD images
        // again.
        for (AnimationSet* set : {&kfont, &hurry, &shadow, &powers, &conveyor, &extras, &aliens1,
                                  &misc, &edit, &ring_set}) {
            // Only the colour source sets keep their pixels, because build_player_colours still
            // needs them to make the copies.
            set->release_pixels();
            set->release_hd_images();
        }
    } catch (const std::exception& e) {
        log_warn("asset load failed: %s", e.what());
        return false;
    }
    // The bar is forced to full here, since the step count may have stopped short of or run past
    // the total.
    if (progress) progress(1.0f);
    // `game_dir` is set only on success. load_stage and load_hd_replacement build their paths from
    // it, so after a failed load it keeps its earlier value.
    game_dir = game_folder;
    return true;
}

// All nine files are loaded without a probe or a catch, and together they count as a single
// progress step.
void AssetStore::load_core_sets(AssetLoadContext& context) {
    // No probe: the game cannot run without these, so a missing file ends the
    // load.
    const std::pair<const char*, AnimationSet*> core[] = {
        {"KFONT.ANI", &kfont}, {"HURRY.ANI", &hurry},   {"BOMBS.ANI", &bombs},
        {"DUDS.ANI", &duds},   {"MFLAME.ANI", &mflame}, {"STAND.ANI", &stand},
        {"WALK.ANI", &walk},   {"KICK.ANI", &kick},     {"SHADOW.ANI", &shadow}};
    for (const auto& [file, set] : core)
        set->load(renderer, context.ani_dir / file, context.snap_palette);
    context.step();
}

void AssetStore::load_secondary_sets(AssetLoadContext& context) {
    load_optional_set(context, powers, "POWERS.ANI", true);
    load_optional_set(context, conveyor, "CONVEYOR.ANI", true);
    load_optional_set(context, extras, "EXTRAS.ANI", true);
    load_optional_set(context, aliens1, "ALIENS1.ANI", true);
    load_optional_set(context, triganim, "TRIGANIM.ANI", true);
    load_optional_set(context, misc, "MISC.ANI", false);
    load_optional_set(context, edit, "EDIT.ANI", false);
}

// Each candidate has its own try, so a broken file is logged and the next one is tried. Candidates
// load without palette snapping. If none has a "ring" sequence, `ring_set` keeps its previous
// contents.
void AssetStore::find_ring_set(AssetLoadContext& context) {
    for (const char* file : kRingCandidates) {
        try {
            const fs::path path = context.ani_dir / file;
            if (!probe_exists(path)) continue;
            AnimationSet candidate;
            candidate.load(renderer, path, nullptr);
            if (!candidate.sequence("ring").empty()) {
                ring_set = std::move(candidate);
                break;
            }
        } catch (const std::exception& e) {
            log_warn("%s load failed (ring probe): %s", file, e.what());
        }
    }
    context.step();
}

// This pass counts 12 steps: the font, the messages, and one for each of the ten colour remaps.
void AssetStore::load_texts_and_remaps(AssetLoadContext& context) {
    load_font_file(context.game_dir);
    context.step();
    load_messages(context.game_dir);
    context.step();
    for (int colour = 0; colour < 10; ++colour) {
        load_remap(context.game_dir, colour);
        context.step();
    }
}

// CORNER files are numbered 0 to 7 and sit in slots 0 to 7. The BWALK, PUNBOMB and PUP files are
// numbered 1 to 4 and sit in slots 0 to 3.
void AssetStore::load_pose_sets(AssetLoadContext& context) {
    for (int n = 0; n < 8; ++n) {
        load_optional_set(context, corner[static_cast<std::size_t>(n)],
                          "CORNER" + std::to_string(n) + ".ANI", true);
    }
    for (int n = 1; n <= 4; ++n) {
        load_optional_set(context, bwalk[static_cast<std::size_t>(n - 1)],
                          "BWALK" + std::to_string(n) + ".ANI", true);
    }
    for (int n = 1; n <= 4; ++n) {
        load_optional_set(context, punbomb[static_cast<std::size_t>(n - 1)],
                          "PUNBOMB" + std::to_string(n) + ".ANI", true);
    }
    for (int n = 1; n <= 4; ++n) {
        load_optional_set(context, pup[static_cast<std::size_t>(n - 1)],
                          "PUP" + std::to_string(n) + ".ANI", true);
    }
}

void AssetStore::load_icons(AssetLoadContext& context) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::string name = kIconNames[i];
        // No probe: a missing icon ends the load.
        const RgbaImage image = read_pcx(context.res_dir / (name + ".PCX"));
        SDL_Texture* texture = make_texture(renderer, image, false, context.snap_palette);
        icons[i] = Picture{texture, image.width, image.height, nullptr};
        // The list takes ownership of the texture, and push ignores a null one.
        icon_textures.push(texture);
        try {
            const fs::path hd_path = context.game_dir / "DATA_HD" / "RES" / (name + ".PCX");
            // A failing HD icon is only logged, and the slot keeps its classic texture with
            // `hd_texture` left null.
            if (probe_hd(hd_path)) {
                SDL_Texture* hd = make_texture(renderer, read_pcx(hd_path), true, nullptr);
                if (hd != nullptr) {
                    icons[i].hd_texture = hd;
                    icon_textures.push(hd);
                }
            }
        } catch (const std::exception& e) {
            log_warn("HD powerup icon '%s' skipped: %s", name.c_str(), e.what());
        }
        context.step();
    }
}

void AssetStore::load_xplode_sets(AssetLoadContext& context) {
    for (int n = 1; n <= kXplodeFiles; ++n) {
        // Counted before the work, so the bar advances the same whichever files
        // exist.
        context.step();
        const std::string file = "XPLODE" + std::to_string(n) + ".ANI";
        const fs::path path = context.ani_dir / file;
        // Missing numbers are skipped, so `xplode` is dense: for example, with files 1, 2 and 5 it
        // holds three sets in that order.
        if (!probe_exists(path)) continue;
        AnimationSet set;
        set.load(renderer, path, context.snap_palette);
        try {
            const fs::path hd_path = hd_ani_dir(context.game_dir) / file;
            if (probe_hd(hd_path)) set.load_hd(renderer, hd_path);
        } catch (const std::exception& e) {
            log_warn("HD XPLODE%d skipped: %s", n, e.what());
        }
        // This appends, not replaces, so `deaths` collects the "die" sequences of every XPLODE set
        // in file order.
        set.die_sequences(deaths);
        xplode.push_back(std::move(set));
    }
}

// There are 34 calls, one step each: the 14 fixed sets plus 8, 4, 4 and 4 pose sets. These add up
// to the difference between kHdSteps and kClassicSteps.
void AssetStore::load_hd_variants(AssetLoadContext& context) {
    const std::pair<const char*, AnimationSet*> fixed[] = {
        {"BOMBS.ANI", &bombs},     {"DUDS.ANI", &duds},         {"MFLAME.ANI", &mflame},
        {"STAND.ANI", &stand},     {"WALK.ANI", &walk},         {"KICK.ANI", &kick},
        {"SHADOW.ANI", &shadow},   {"HURRY.ANI", &hurry},       {"KFONT.ANI", &kfont},
        {"POWERS.ANI", &powers},   {"CONVEYOR.ANI", &conveyor}, {"EXTRAS.ANI", &extras},
        {"ALIENS1.ANI", &aliens1}, {"TRIGANIM.ANI", &triganim}};
    for (const auto& [file, set] : fixed) load_hd_variant(context, *set, file);
    for (int n = 0; n < 8; ++n) {
        load_hd_variant(context, corner[static_cast<std::size_t>(n)],
                        "CORNER" + std::to_string(n) + ".ANI");
    }
    for (int n = 1; n <= 4; ++n) {
        load_hd_variant(context, bwalk[static_cast<std::size_t>(n - 1)],
                        "BWALK" + std::to_string(n) + ".ANI");
    }
    for (int n = 1; n <= 4; ++n) {
        load_hd_variant(context, punbomb[static_cast<std::size_t>(n - 1)],
                        "PUNBOMB" + std::to_string(n) + ".ANI");
    }
    for (int n = 1; n <= 4; ++n) {
        load_hd_variant(context, pup[static_cast<std::size_t>(n - 1)],
                        "PUP" + std::to_string(n) + ".ANI");
    }
}

void AssetStore::load_hd_variant(AssetLoadContext& context, AnimationSet& set,
                                 const std::string& file) {
    // The step comes before the probe, so the count stays at 34 whether or not the HD file exists.
    context.step();
    const fs::path path = hd_ani_dir(context.game_dir) / file;
    if (!probe_hd(path)) return;
    try {
        set.load_hd(renderer, path);
    } catch (const std::exception& e) {
        log_warn("HD ANI '%s' skipped: %s", file.c_str(), e.what());
    }
}

// The pixels and HD images are dropped even when the probe or the load fails, so after this call
// the set only draws.
void AssetStore::load_hd_replacement(AnimationSet& set, const std::string& stem) {
    try {
        const fs::path path = hd_ani_dir(game_dir) / (stem + ".ANI");
        if (probe_hd(path)) set.load_hd(renderer, path);
    } catch (const std::exception& e) {
        log_warn("HD '%s' skipped: %s", stem.c_str(), e.what());
    }
    // Stage sets get no colour copies.
    set.release_pixels();
    set.release_hd_images();
}

bool AssetStore::probe_hd(const fs::path& path) {
    // Once a probe has failed, every later call answers false without touching the file system,
    // until load_all clears the flag.
    if (hd_unreadable) return false;
    try {
        return probe_exists(path);
    } catch (const std::exception& e) {
        log_warn("DATA_HD unavailable (%s); HD artwork disabled", e.what());
        hd_unreadable = true;
        return false;
    }
}

}  // namespace zephon::game
