// The scheme editor's own small menu, and the sessions it starts.
#include <memory>

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "app/editor/scheme_editor_save.h"
#include "app/editor/scheme_editor_session.h"
#include "app/screens/help_browser.h"
#include "app/screens/scheme_editor.h"
#include "app/screens/scheme_file_picker.h"
#include "app/screens/silent_sink.h"
#include "data/texts/res_table.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"
#include "presentation/sprites/sprite_bank.h"

namespace zephon::game {
namespace {

enum MenuChoice : int { NoChoice = 0, EditExisting = 1, NewScheme = 2, Leave = 3, Help = 4 };

// Only these keys choose anything; every other key gives NoChoice.
int menu_choice(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_Q: return Leave;
    case SDLK_1: return EditExisting;
    case SDLK_2: return NewScheme;
    case SDLK_F1: return Help;
    default: return NoChoice;
    }
}

void draw_menu(const ScreenContext& context, const std::string& backdrop) {
    SDL_Renderer* renderer = context.renderer;
    // The backdrop is always drawn; the menu text needs a font with glyphs.
    draw_backdrop_picture(renderer, context.assets, backdrop);
    const BitmapFont* font = context.font;
    if (font == nullptr || font->glyphs.empty()) return;
    font->draw(renderer, "SCHEME EDITOR", 50, 100, TextStyle{});
    font->draw(renderer, "1) EDIT AN EXISTING SCHEME", 80, 140, TextStyle{});
    font->draw(renderer, "2) NEW SCHEME", 80, 160, TextStyle{});
    font->draw(renderer, "ESC) EXIT", 80, 180, TextStyle{});
    font->draw(renderer, "F1 HELP", 80, 220, TextStyle{160, 160, 160, 1.0f});
}

// One editing session to its end; false when the window was closed during it.
bool run_session(const SchemeEditorArgs& args, const SchemeChoice& choice) {
    const ScreenContext& context = args.context;
    AssetStore* store = context.assets;
    // The stage slots of the sprite bank point into the stage textures just replaced.
    if (store != nullptr && store->load_stage(0) && context.sprites != nullptr)
        context.sprites->bind_stage(*store, 0);
    // Stands in when the context has no value table, so the backdrop and start lookups still get a
    // table.
    static const ValueTable no_values;
    const ValueTable& values = context.values != nullptr ? *context.values : no_values;
    // begin receives a pointer to this table, which lives on this frame until the session ends.
    const SchemeStartTable table = read_start_table(values);
    app_report("scheme editor session");
    // The session holds the document and the panel: kept off the stack of a deep loop.
    auto editor = std::make_unique<SchemeEditor>();
    editor->store = store;
    editor->font = context.font;
    editor->begin(choice.scheme, glue_backdrop_name(*args.seed, values), &table);
    // Runs until the editor finishes. Leaving without saving returns true at once; a save request
    // goes to the save flow.
    for (;;) {
        if (!editor->run(context)) return false;
        if (!editor->save) return true;
        switch (save_edited_scheme(args, *editor, choice.file_stem, choice.file)) {
        case SaveOutcome::Saved: return true;
        case SaveOutcome::WindowClosed: return false;
        case SaveOutcome::Failed:
            // Back to the board with every edit, to try another name or leave unsaved.
            editor->done = false;
            editor->save = false;
            break;
        }
    }
}

}  // namespace

// Returns false when the window is closed anywhere inside, and true when the menu is left with Esc
// or Q.
bool run_scheme_editor(SchemeEditorArgs& args) {
    const ScreenContext& context = args.context;
    static const ValueTable no_values;
    const std::string backdrop =
        glue_backdrop_name(*args.seed, context.values != nullptr ? *context.values : no_values);
    SilentSink silent;
    SoundSink& sound = sink_or(context.sound, silent);
    app_report("editor menu");
    for (;;) {
        int choice = NoChoice;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return false;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            // Every key press clicks, including keys that choose nothing.
            sound.play(20);
            // If several keys arrive in one frame, the last mapped one wins.
            if (const int c = menu_choice(event.key.key); c != NoChoice) choice = c;
        }
        pump_music(context.sound);
        if (SDL_Renderer* renderer = context.renderer) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            draw_menu(context, backdrop);
            app_present(renderer);
        }
        app_delay_ms(2);
        if (choice == Leave) return true;
        if (choice == Help) {
            // A result of 12 from the help browser ends the whole editor as if the window were
            // closed.
            if (run_help_browser(context) == 12) return false;
        } else if (choice == EditExisting || choice == NewScheme) {
            const SchemeChoice chosen = SchemeEditor::choose_scheme(args, choice);
            // A closed window ends everything; a declined choice goes back to the menu.
            if (chosen.quit) return false;
            if (chosen.proceed && !run_session(args, chosen)) return false;
        }
    }
}

}  // namespace zephon::game
