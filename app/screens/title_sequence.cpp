// The title sequence: two logos and the title picture under the title music.
#include "app/screens/slide_runner.h"
#include "presentation/audio/audio_engine.h"

namespace zephon::game {
namespace {

PicturePage title_page(const char* picture) { return PicturePage{picture, {}, 7000, true, 0}; }

AudioEngine* engine_of(const ScreenContext& context) {
    return dynamic_cast<AudioEngine*>(context.sound);
}

}  // namespace

std::uint8_t run_title_sequence(const ScreenContext& context) {
    AudioEngine* audio = engine_of(context);
    if (audio != nullptr) audio->play_music(1000);
    // Esc on a logo only ends that logo.
    if (run_slide(context, title_page("VTLOGO"), nullptr) == 12) return 12;
    if (run_slide(context, title_page("RZLOGO"), nullptr) == 12) return 12;
    if (audio != nullptr) audio->play_voice(2800, -1);
    const std::uint8_t r = run_slide(context, title_page("TITLE"), nullptr);
    return r == 12 || r == 1 ? r : 0;
}

}  // namespace zephon::game
