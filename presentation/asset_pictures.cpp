// Pictures by name: full-screen and partial pictures of "DATA/RES", the pictures of the text
// pages, and the picture stored inside the program. Every name is read once per artwork
// mode; a failure is kept as an empty entry so that it is logged only once.
#include <exception>
#include <map>
#include <string>

#include "data/decoders/pcx.h"
#include "data/platform/log.h"
#include "presentation/asset_store.h"
#include "presentation/file_probe.h"
#include "presentation/stored_picture.h"

namespace zephon::game {
namespace {

std::filesystem::path picture_path(const std::filesystem::path& game_dir, const char* data_folder,
                                   const std::string& name) {
    return game_dir / data_folder / "RES" / (name + ".PCX");
}

// Only the main menu and the backdrops were drawn for the classic palette; other pictures
// keep their own colours.
bool snapped_picture(const std::string& name) {
    return name == "MAINMENU" || name.starts_with("GLUE");
}

}  // namespace

const Picture& AssetStore::open(SDL_Renderer* renderer_in,
                                const std::filesystem::path& game_folder) {
    renderer = renderer_in;
    game_dir = game_folder;
    return picture("WINZ");
}

const Picture& AssetStore::picture(const std::string& name) {
    // The classic entry is made even while HD is shown: the HD entry takes its size from it.
    auto classic = pictures.find(name);
    if (classic == pictures.end()) classic = pictures.emplace(name, load_picture(name)).first;
    if (!hd_mode) return classic->second;
    auto hd = pictures_hd.find(name);
    if (hd == pictures_hd.end()) {
        hd = pictures_hd
                 .emplace(name, load_hd_picture(name, classic->second, false, picture_textures_hd))
                 .first;
    }
    return hd->second;
}

const Picture& AssetStore::inline_picture(const std::string& name) {
    auto classic = inline_pictures.find(name);
    if (classic == inline_pictures.end()) {
        classic = inline_pictures.emplace(name, load_inline_picture(name)).first;
    }
    if (!hd_mode) return classic->second;
    auto hd = inline_pictures_hd.find(name);
    if (hd == inline_pictures_hd.end()) {
        const auto key = inline_keys_black.find(name);
        const bool key_black = key != inline_keys_black.end() && key->second;
        hd = inline_pictures_hd
                 .emplace(name, load_hd_picture(name, classic->second, key_black, inline_textures))
                 .first;
    }
    return hd->second;
}

void AssetStore::release_pictures() {
    std::erase_if(pictures, [](const auto& entry) { return entry.second.texture != nullptr; });
    picture_textures = TextureList{};
    // The HD entries also stand for names without an HD picture, by the classic texture.
    pictures_hd.clear();
    picture_textures_hd = TextureList{};
}

Picture AssetStore::load_picture(const std::string& name) {
    try {
        const RgbaImage image = read_pcx(picture_path(game_dir, "DATA", name));
        SDL_Texture* texture =
            make_texture(renderer, image, false, snapped_picture(name) ? &palette : nullptr);
        picture_textures.push(texture);
        return {texture, image.width, image.height, nullptr};
    } catch (const std::exception& e) {
        log_warn("front-end PCX '%s' load failed: %s", name.c_str(), e.what());
        return {};
    }
}

Picture AssetStore::load_inline_picture(const std::string& name) {
    try {
        RgbaImage image = read_pcx(picture_path(game_dir, "DATA", name));
        bool uses_index_0 = false;
        for (const std::uint8_t index : image.indices) {
            if (index == 0) {
                uses_index_0 = true;
                break;
            }
        }
        inline_keys_black.emplace(name, uses_index_0);
        // Palette index 0 is the transparent colour of the text pages' pictures.
        if (!image.indices.empty() && image.rgba.size() / 4 >= image.indices.size()) {
            for (std::size_t i = 0; i < image.indices.size(); ++i) {
                if (image.indices[i] == 0) image.rgba[i * 4 + 3] = 0;
            }
        }
        SDL_Texture* texture = make_texture(renderer, image, false, &palette);
        inline_textures.push(texture);
        return {texture, image.width, image.height, nullptr};
    } catch (const std::exception& e) {
        log_warn("QF inline PCX '%s' load failed: %s", name.c_str(), e.what());
        return {};
    }
}

Picture AssetStore::load_hd_picture(const std::string& name, const Picture& classic, bool key_black,
                                    TextureList& list) {
    try {
        const std::filesystem::path path = picture_path(game_dir, "DATA_HD", name);
        if (!probe_hd(path)) return classic;
        RgbaImage image = read_pcx(path);
        if (key_black) {
            for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
                if (image.rgba[i] == 0 && image.rgba[i + 1] == 0 && image.rgba[i + 2] == 0) {
                    image.rgba[i + 3] = 0;
                }
            }
        }
        SDL_Texture* texture = make_texture(renderer, image, true, nullptr);
        if (texture == nullptr) return classic;
        list.push(texture);
        Picture hd = classic;
        hd.texture = texture;
        return hd;
    } catch (const std::exception& e) {
        log_warn("HD PCX '%s' skipped: %s", name.c_str(), e.what());
        return classic;
    }
}

const Picture& AssetStore::author_photo() {
    if (photo_tried) return photo;
    photo_tried = true;
    try {
        const RgbaImage image =
            read_pcx_memory(kStoredPicturePcx, kStoredPicturePcxSize, "<embedded author photo>");
        // HD filtering: the picture is drawn smoothly whatever the smoothing setting.
        photo_texture.reset(make_texture(renderer, image, true, nullptr));
        photo = {photo_texture.get(), image.width, image.height, nullptr};
    } catch (const std::exception& e) {
        log_warn("embedded author photo failed: %s", e.what());
    }
    return photo;
}

}  // namespace zephon::game
