/*
 * Runs one picture page at a time. start copies the page's settings and resets the clock, frame
 * counter and finished flag. key and tick decide when the page ends and which sound groups go to
 * the sink. draw paints the picture at its own size from the top-left corner, then each overlay's
 * frame chosen by the frame counter.
 */
#include "presentation/pictures/picture_screen.h"

#include "presentation/animation_set.h"
#include "presentation/asset_store.h"
#include "presentation/audio/sound_sink.h"

namespace zephon::game {
namespace {

constexpr int kClick = 20;
constexpr int kAccept = 10;

bool is_skip_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

}  // namespace

void PictureScreen::start(const PicturePage& page, std::uint64_t now_ms) {
    picture_ = page.picture;
    overlays_ = page.overlays;
    timeout_ms_ = page.timeout_ms;
    skippable_ = page.skippable;
    sound_mode_ = page.sound_mode;
    start_ms_ = now_ms;
    frame_counter_ = 0;
    finished_ = false;
}

void PictureScreen::play(int group) {
    if (sink_ != nullptr) sink_->play(group);
}

// In silent mode a skip key ends only a skippable page, but it is reported as a skip either way.
bool PictureScreen::key(SDL_Keycode key) {
    const bool skip = is_skip_key(key);
    if (sound_mode_ == 2) {
        if (skip && skippable_) finished_ = true;
        return skip;
    }
    // Every key clicks outside silent mode, even a skip key on a page that cannot be skipped.
    play(kClick);
    if (!skip) return false;
    // A skip key plays the accept sound even when the page is not skippable.
    if (!(sound_mode_ == 1 && key == SDLK_ESCAPE)) play(kAccept);
    if (skippable_) finished_ = true;
    return true;
}

void PictureScreen::tick(std::uint64_t now_ms) {
    ++frame_counter_;
    // The time-out ends the page whether or not it is skippable. Starting at 1000 with a 3000 ms
    // time-out, the first tick at 4000 or later ends it. The finished check keeps the sounds from
    // repeating.
    if (timeout_ms_ == 0 || finished_ || now_ms - start_ms_ < timeout_ms_) return;
    // Mode 0 gives click and accept, mode 1 accept only, mode 2 nothing.
    if (sound_mode_ == 0) play(kClick);
    if (sound_mode_ == 0 || sound_mode_ == 1) play(kAccept);
    finished_ = true;
}

void PictureScreen::draw(SDL_Renderer* renderer) {
    if (renderer == nullptr) return;
    if (assets_ != nullptr) {
        const Picture& pic = assets_->picture(picture_);
        if (pic.texture != nullptr) {
            const SDL_FRect dst{0, 0, static_cast<float>(pic.width),
                                static_cast<float>(pic.height)};
            SDL_RenderTexture(renderer, pic.texture, nullptr, &dst);
        }
    }
    // Overlays always show the classic frames, one frame further per displayed frame.
    for (const PictureOverlay& overlay : overlays_) {
        if (overlay.set == nullptr) continue;
        const FrameList frames = overlay.set->sequence(overlay.sequence);
        if (frames.empty()) continue;
        // The counter advances in tick, so overlays step once per tick and loop; 5 frames at
        // counter 7 show frame 2.
        const SpriteFrame& f = frames[frame_counter_ % frames.size()];
        if (f.texture == nullptr) continue;
        const SDL_FRect dst{static_cast<float>(overlay.x - f.hotspot_x),
                            static_cast<float>(overlay.y - f.hotspot_y),
                            static_cast<float>(f.width), static_cast<float>(f.height)};
        SDL_RenderTexture(renderer, f.texture, nullptr, &dst);
    }
}

}  // namespace zephon::game
