/*
 * Runs the node name dialog in its own loop: run starts text input for the window, feeds each
 * polled event to handle and draws the box every frame until handle clears running. text is what
 * the box shows and edits. result starts as the current name, and only an accepted non-empty text
 * replaces it, so Escape and a window close both return the old name.
 */
#include "app/screens/node_name_entry.h"

#include <cstring>
#include <utility>

#include "app/app_clock.h"
#include "app/screens/options_screen.h"
#include "app/screens/silent_sink.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {

NodeNameEntry::NodeNameEntry(OptionsContext* context, std::string backdrop,
                             const std::string& current)
    : context(context),
      backdrop(std::move(backdrop)),
      text(current.substr(0, kMaxLength)),
      result(current) {}

void NodeNameEntry::handle(const SDL_Event& event) {
    SoundSink* sound = context->context.sound;
    switch (event.type) {
    case SDL_EVENT_QUIT:
        running = false;
        closed = true;
        break;
    case SDL_EVENT_TEXT_INPUT:
        if (event.text.text == nullptr) break;
        for (const char* c = event.text.text; *c != '\0' && text.size() < kMaxLength; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            // Only printable ASCII bytes are kept, so the bytes of multi-byte UTF-8 characters are
            // dropped; nothing more is added once the text reaches 30 characters.
            if (byte >= 32 && byte <= 126) text.push_back(*c);
        }
        break;
    case SDL_EVENT_KEY_DOWN:
        if (event.key.key == SDLK_BACKSPACE) {
            if (!text.empty()) text.pop_back();
        } else if (event.key.key == SDLK_RETURN || event.key.key == SDLK_KP_ENTER) {
            if (sound != nullptr) sound->play(10);
            // Return with an empty box still closes the dialog and keeps the old result.
            if (!text.empty()) result = text;
            running = false;
        } else if (event.key.key == SDLK_ESCAPE) {
            if (sound != nullptr) sound->play(20);
            running = false;
        }
        break;
    default: break;
    }
}

std::string NodeNameEntry::run() {
    app_report("node name entry");
    SDL_Window* window = context->context.window;
    // SDL delivers text input events only while text input is started for the window.
    if (window != nullptr) SDL_StartTextInput(window);
    while (running) {
        SDL_Event event;
        while (running && SDL_PollEvent(&event)) handle(event);
        pump_music(context->context.sound);
        draw();
        app_present(context->context.renderer);
        app_delay_ms(2);
    }
    if (window != nullptr) SDL_StopTextInput(window);
    return result;
}

void NodeNameEntry::draw() {
    const ScreenContext& c = context->context;
    SDL_Renderer* renderer = c.renderer;
    if (renderer == nullptr) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    draw_picture_at_origin(renderer, c.assets, backdrop);
    if (c.font == nullptr) return;
    const std::string prompt = c.assets != nullptr ? c.assets->text(290, "Enter new node name:")
                                                   : std::string("Enter new node name:");
    const std::string done = "Done";
    const std::string cancel = "Cancel";
    draw_text_input_box(UiContext{renderer, c.font}, 180,
                        DialogText{&prompt, &text, &done, &cancel});
}

}  // namespace zephon::game
