#pragma once
// Full-screen picture pages: the title logos, the title picture, the draw and victory
// pictures. One instance serves the whole program; a runner starts a page, feeds it keys and
// ticks, draws it every frame and stops once it has finished.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zephon::game {

class AnimationSet;
class AssetStore;
class SoundSink;

// An animation drawn over the picture, anchored at (x, y) in logical pixels.
struct PictureOverlay {
    const AnimationSet* set = nullptr;
    std::string sequence;  // the exact sequence name
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct PicturePage {
    std::string picture;
    std::vector<PictureOverlay> overlays;
    std::uint32_t timeout_ms = 0;  // 0: never by itself
    bool skippable = false;        // a skip key (Enter, keypad Enter, Space, Esc) ends it
    // 0: click on any key, then accept on a skip key or the time-out; 1: the same, but Esc
    // gives the click only and the time-out the accept only; 2: silent.
    std::uint8_t sound_mode = 0;
};

class PictureScreen {
public:
    PictureScreen(AssetStore* assets, SoundSink* sink) : assets_(assets), sink_(sink) {}

    void start(const PicturePage& page, std::uint64_t now_ms);
    // One key press; true when it was a skip key.
    bool key(SDL_Keycode key);
    // Once per displayed frame.
    void tick(std::uint64_t now_ms);
    void draw(SDL_Renderer* renderer);

    bool finished() const { return finished_; }
    std::uint64_t frame_counter() const { return frame_counter_; }

private:
    void play(int group);

    AssetStore* assets_;
    SoundSink* sink_;
    std::string picture_;
    std::vector<PictureOverlay> overlays_;
    std::uint32_t timeout_ms_ = 0;
    bool skippable_ = false;
    std::uint8_t sound_mode_ = 0;
    std::uint64_t start_ms_ = 0;
    std::uint64_t frame_counter_ = 0;
    bool finished_ = false;
};

}  // namespace zephon::game
