#pragma once
// The one owner of everything shown that comes from the installed game: animation sets and
// their player-colour copies, death animations, power-up icons, the current stage's artwork,
// the stage list, the font's glyph data, the message texts, the colour remaps and tints, and
// the pictures loaded by name on first use. Nothing here raises to its callers: failures are
// logged and give an empty result.
//
// Members are public because the screens, the sprite bank and the board renderer read them
// directly; they are declared in the order they must be built and are destroyed in reverse.
// The store must be destroyed before the renderer its textures belong to.
#include <SDL3/SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/decoders/font_file.h"
#include "data/decoders/palette.h"
#include "data/texts/res_table.h"
#include "data/texts/stage_catalogue.h"
#include "presentation/animation_set.h"
#include "presentation/sprite_frame.h"
#include "presentation/texture.h"

namespace zephon::game {

struct AssetLoadContext;

inline constexpr int kPlayerColours = 10;
inline constexpr int kColourCopyKinds = 27;
inline constexpr int kPowerupIcons = 13;

// A texture with its nominal size. Callers always draw it at the nominal size, whatever the
// texture's real size (an HD texture is larger). A Picture never owns its textures.
struct Picture {
    SDL_Texture* texture = nullptr;  // null when loading failed
    std::int32_t width = 0;          // the classic image's size
    std::int32_t height = 0;
    SDL_Texture* hd_texture = nullptr;  // the HD texture of a power-up icon; null elsewhere
};

// Textures owned as a group: pictures and icons push what they create here, so the textures
// live exactly as long as the list.
class TextureList {
public:
    void push(SDL_Texture* texture) {
        if (texture != nullptr) textures_.emplace_back(texture);
    }
    std::size_t size() const { return textures_.size(); }

private:
    std::vector<OwnedTexture> textures_;
};

// A small preview of a stage for the level select: its tiles, and the part of its field
// picture the level select shows (the whole picture would keep 1.2 MB a stage for good).
struct StagePreview {
    FrameList solid;
    FrameList brick;
    SDL_Texture* field = nullptr;  // borrowed from AssetStore::preview_fields
    SDL_Rect field_area{};         // the part of the field picture `field` holds
    SDL_Rect field_request{};      // the part asked for, which `field_area` is cut from
};

class AssetStore {
public:
    // Every member empty or zero, the built-in stage list, an invalid palette. Touches no
    // file and no SDL function.
    AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // --- Simple lookups --------------------------------------------------------------------
    // The message text of `id` when present (even when empty), else `fallback`.
    std::string text(int id, const std::string& fallback) const;
    // The death animations of a player colour; the uncoloured list for a colour outside 0..9
    // or one whose coloured list is empty.
    const std::vector<FrameList>& death_animations(int colour) const;

    // --- Pictures by name ------------------------------------------------------------------
    // Keeps the renderer and the game folder and returns the loading screen's backdrop
    // ("WINZ").
    const Picture& open(SDL_Renderer* renderer, const std::filesystem::path& game_folder);
    // A picture of "DATA/RES", loaded on first use and kept (a failure too, logged once).
    // While HD is shown, the HD texture of the same name at the classic size, when one exists.
    const Picture& picture(const std::string& name);
    // A picture of a text page: palette index 0 is transparent, and in HD pure black is
    // transparent when the classic image uses index 0.
    const Picture& inline_picture(const std::string& name);
    // The picture stored inside the program, decoded on the first call.
    const Picture& author_photo();
    // Drops the pictures of "DATA/RES" that loaded, classic and HD, with their textures; the
    // next request reads them again. Names that failed stay (logged once). References
    // taken before are invalid afterwards: call it only where no screen is running.
    void release_pictures();

    Picture load_picture(const std::string& name);
    Picture load_inline_picture(const std::string& name);
    Picture load_hd_picture(const std::string& name, const Picture& classic, bool key_black,
                            TextureList& list);

    // --- Small files of the game folder ----------------------------------------------------
    // "FONT6.FON" into `font` when present; a failed read keeps the old glyphs.
    void load_font_file(const std::filesystem::path& game_folder);
    // "MESSAGES.TXT" into `messages` when present; a failed read keeps the old texts.
    void load_messages(const std::filesystem::path& game_folder);
    // "<colour>.RMP" into the colour's remap, tints and has_remap; a missing file is logged.
    void load_remap(const std::filesystem::path& game_folder, int colour);

    // --- Loading all artwork (presentation/assets/asset_loading.cpp) ----------------------
    // The loading step of start-up. False, after "asset load failed: %s" is logged, when a
    // core set or an icon cannot be read; every other file may be missing or broken.
    bool load_all(SDL_Renderer* renderer, const std::filesystem::path& game_folder,
                  const std::function<void(float)>& progress);
    // The HD twin of one of the current stage's sets; then the set's pixels and HD images
    // are dropped (stage sets get no colour copies).
    void load_hd_replacement(AnimationSet& set, const std::string& stem);
    // Whether a file of the HD folder exists (the file probe). A probe that fails other
    // than by absence means the folder cannot be looked into: it logs one line and turns the
    // HD artwork off (`hd_unreadable`), so the file and every later one keep their classic
    // artwork and no load fails for want of an optional folder.
    bool probe_hd(const std::filesystem::path& path);

    // --- Player-colour copies (presentation/assets/player_colours.cpp) --------------------
    using FallbackTints = std::array<TintPercentages, kPlayerColours>;
    // Builds the 270 copies and the ten death lists. Run once, after set_fallback_tints.
    void build_player_colours(const FallbackTints& table,
                              const std::function<void(float)>& progress);
    // Makes the copies' HD textures on the first switch to HD artwork; false when they
    // exist already. When true, the sprite bank must be bound again.
    bool enable_hd_colours();

    // --- Stages and bulk-loading helpers (presentation/assets/stage_*.cpp) ----------------
    // Loads a stage's field picture and sets. On any failure the previous stage stays
    // whole and the result is false (after a logged line).
    bool load_stage(int stage);
    // The level select's preview of a stage, built and cached on first request; never null.
    // Its field holds the part `field_area` of the stage's field picture (cut to the
    // picture); a request for another part replaces the field.
    const StagePreview* stage_preview(int stage, const SDL_Rect& field_area);
    // One optional file of the ANI folder into `set` when it exists, then one progress step.
    void load_optional_set(AssetLoadContext& context, AnimationSet& set, const std::string& file,
                           bool snap);
    // The sets player-colour copies are made from, in copy order, XPLODE sets last.
    std::vector<AnimationSet*> colour_source_sets();
    // The fallback tints of colours without a remap file; colours at or above 10 and
    // colours with a remap file are left alone.
    void set_fallback_tints(std::span<const TintPercentages> table);

    // Steps of load_all and of the colour copies.
    void load_core_sets(AssetLoadContext& context);
    void load_secondary_sets(AssetLoadContext& context);
    void find_ring_set(AssetLoadContext& context);
    void load_texts_and_remaps(AssetLoadContext& context);
    void load_pose_sets(AssetLoadContext& context);
    void load_icons(AssetLoadContext& context);
    void load_xplode_sets(AssetLoadContext& context);
    void load_hd_variants(AssetLoadContext& context);
    void load_hd_variant(AssetLoadContext& context, AnimationSet& set, const std::string& file);
    void build_colour(int colour, const FallbackTints& table, bool with_hd);
    void retint_colour_hd(int colour);
    void release_colour_hd_images();

    // --- Members, in order -----------------------------------------------------------------
    SDL_Renderer* renderer = nullptr;  // not owned
    std::filesystem::path game_dir;
    StageCatalogue stages;
    ClassicPalette palette;  // invalid until "COLOR.PAL" has been read
    AnimationSet stage_tiles, stage_bricks;
    AnimationSet bombs, duds, mflame, stand, walk, shadow, kfont, hurry, kick, powers, conveyor,
        extras, aliens1, triganim;
    std::array<AnimationSet, 8> corner;   // CORNER0 to CORNER7
    std::array<AnimationSet, 4> bwalk;    // BWALK1 to BWALK4
    std::array<AnimationSet, 4> punbomb;  // PUNBOMB1 to PUNBOMB4
    std::array<AnimationSet, 4> pup;      // PUP1 to PUP4
    // Kind k in colour c at k * 10 + c: 0 walk, 1 stand, 2 bombs, 3 duds, 4 mflame,
    // 5 triganim, 6 kick, 7-14 corner, 15-18 bwalk, 19-22 punbomb, 23-26 pup.
    std::array<AnimationSet, kColourCopyKinds * kPlayerColours> colour_sets;
    std::vector<AnimationSet> xplode;  // the XPLODE sets that exist, in number order
    std::vector<FrameList> deaths;     // every "die" sequence of the XPLODE sets, uncoloured
    std::array<std::vector<FrameList>, kPlayerColours> colour_deaths;
    std::array<std::vector<AnimationSet>, kPlayerColours> colour_xplode;
    std::array<Picture, kPowerupIcons> icons;  // in power-up order
    TextureList icon_textures;
    // The stage loader's members.
    OwnedTexture field_texture;
    OwnedTexture field_texture_hd;
    std::map<int, StagePreview> previews;
    std::map<int, AnimationSet> preview_sets;
    std::map<int, OwnedTexture> preview_fields;
    AnimationSet ring_set;  // the set holding the prize ring's "ring" sequence
    AnimationSet misc;
    AnimationSet edit;
    FontFile font;
    TextTable messages;
    std::array<std::array<std::uint8_t, 256>, kPlayerColours> remaps{};
    std::array<bool, kPlayerColours> has_remap{};
    std::array<std::array<std::uint8_t, 3>, kPlayerColours> tints{};  // red, green, blue %
    std::map<std::string, Picture> pictures;
    TextureList picture_textures;
    std::map<std::string, Picture> inline_pictures;
    std::map<std::string, Picture> inline_pictures_hd;
    std::map<std::string, bool> inline_keys_black;
    TextureList inline_textures;
    Picture photo;
    bool photo_tried = false;
    OwnedTexture photo_texture;
    std::map<std::string, Picture> pictures_hd;
    TextureList picture_textures_hd;
    bool hd_mode = false;
    bool hd_colours_built = false;
    bool hd_unreadable = false;  // "DATA_HD" could not be looked into: classic artwork only
};

}  // namespace zephon::game
