/*
 * Saves an edited scheme. The editor's document is turned into a Scheme, a file name is asked for,
 * and the name becomes a .SCH file in the scheme folder. Replacing an existing file that was not
 * the one opened needs a yes first. Each dialog runs its own event loop and draws through
 * end_frame. A closed window is passed along the whole way, through FileNameAnswer::closed,
 * Answer::WindowClosed and SaveOutcome::WindowClosed. Only a successful write replaces the app's
 * current scheme and its path.
 */
#include "app/editor/scheme_editor_save.h"

#include <exception>
#include <functional>
#include <system_error>

#include "app/app_clock.h"
#include "app/editor/scheme_editor_session.h"
#include "app/editor/scheme_file_name.h"
#include "app/editor/text_input_scope.h"
#include "app/game_app.h"
#include "app/screens/scheme_editor.h"
#include "data/platform/case_path.h"
#include "data/platform/log.h"
#include "data/texts/scheme_search.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {
namespace fs = std::filesystem;
namespace {

std::string text_of(const ScreenContext& context, int id, const std::string& fallback) {
    return context.assets != nullptr ? context.assets->text(id, fallback) : fallback;
}

bool is_enter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// One dialog frame: pump the music, clear to black, draw only when a font exists, present, then
// wait 2 ms.
void end_frame(const ScreenContext& context, const std::function<void(const UiContext&)>& draw) {
    pump_music(context.sound);
    if (SDL_Renderer* renderer = context.renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (context.font != nullptr) draw(UiContext{renderer, context.font});
        app_present(renderer);
    }
    app_delay_ms(2);
}

const Picture* panel_picture(const ScreenContext& context) {
    return context.assets != nullptr ? &context.assets->picture("WINZ") : nullptr;
}

// WindowClosed lets the caller tell a closed window apart from an ordinary No.
enum class Answer : std::uint8_t { Yes, No, WindowClosed };

// The question before another scheme's file is replaced; the keys of the editor's questions.
Answer ask_replace(const ScreenContext& context, const std::string& file_name) {
    app_report("scheme replace question");
    const std::string question = "Replace the existing scheme file?";
    const std::string yes = text_of(context, 26, " Yes "), no = text_of(context, 25, " No ");
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Keys other than the yes and no keys are ignored; the question text is fixed English,
            // not taken from the text table.
            if (event.type == SDL_EVENT_QUIT) return Answer::WindowClosed;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            const SDL_Keycode key = event.key.key;
            if (is_enter(key) || key == SDLK_Y) return Answer::Yes;
            if (key == SDLK_ESCAPE || key == SDLK_N) return Answer::No;
        }
        end_frame(context, [&](const UiContext& ui) {
            draw_choice_box(ui, panel_picture(context),
                            DialogText{&question, &file_name, &yes, &no},
                            OutlineColours{240, 248, 252, 0, 0, 0});
        });
    }
}

// The failed save's notice; false when the window was closed under it.
bool show_save_failure(const ScreenContext& context, const std::string& reason) {
    app_report("scheme save failed");
    const std::string line = "The scheme was not saved:";
    const std::string button = text_of(context, 27, " Ok ");
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Enter, Esc or Space dismisses the notice; other keys are ignored.
            if (event.type == SDL_EVENT_QUIT) return false;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            const SDL_Keycode key = event.key.key;
            if (is_enter(key) || key == SDLK_ESCAPE || key == SDLK_SPACE) return true;
        }
        end_frame(context, [&](const UiContext& ui) {
            draw_message_box(ui, panel_picture(context),
                             DialogText{&line, &reason, &button, nullptr},
                             DialogStyle{164, 0, 0, false});
        });
    }
}

// The short form of a writer's error for the notice: the file's name and the system's
// reason, without the folder, which may be wider than the screen.
std::string short_reason(const fs::path& file, const std::string& message) {
    // Cuts at the last ": ", so "cannot open /a/b/X.SCH: Permission denied" becomes "X.SCH:
    // Permission denied". A message with no ": " is kept whole.
    const std::size_t cut = message.rfind(": ");
    return file.filename().string() + ": " +
           (cut == std::string::npos ? message : message.substr(cut + 2));
}

bool regular_file(const fs::path& path) {
    // An error while checking counts as no file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // Empty paths never match, and an error while comparing counts as different files.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

}  // namespace

FileNameAnswer prompt_scheme_file_name(const ScreenContext& context,
                                       const std::string& default_name) {
    app_report("scheme file name prompt");
    const TextInputScope text_input(context.window);
    const std::string prompt = text_of(context, 736, "Enter schemefilename (or press <Enter>):");
    static const std::string done = "Done", cancel = "Cancel";
    std::string buffer = default_name;
    // Text queued before the first key press here came from the key that led here (the
    // answer to the save question): it is not part of the name.
    bool fresh = true;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Closing the window returns the default name flagged as closed, so the caller still
            // saves under that name.
            if (event.type == SDL_EVENT_QUIT) return {default_name, true};
            if (event.type == SDL_EVENT_TEXT_INPUT) {
                if (!fresh) append_limited(buffer, event.text.text);
                continue;
            }
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            fresh = false;
            const SDL_Keycode key = event.key.key;
            if (key == SDLK_BACKSPACE) {
                if (!buffer.empty()) buffer.pop_back();
            } else if (is_enter(key)) {
                // Enter on an empty buffer and Escape both return the default name; Escape does
                // not cancel the save.
                return {buffer.empty() ? default_name : buffer};
            } else if (key == SDLK_ESCAPE) {
                return {default_name};
            }
        }
        // Also cleared after the first frame's events, so text arriving later counts even before
        // any key press.
        fresh = false;
        end_frame(context, [&](const UiContext& ui) {
            draw_text_input_box(ui, 180, DialogText{&prompt, &buffer, &done, &cancel});
        });
    }
}

SaveOutcome save_edited_scheme(const SchemeEditorArgs& args, const SchemeEditor& editor,
                               const std::string& file_stem, const fs::path& opened) {
    const ScreenContext& context = args.context;
    const Scheme scheme = editor.doc.to_scheme();
    // Default name, in order: the opened file's stem, then the scheme's name, then "EDITED".
    const std::string default_name = !file_stem.empty()     ? file_stem
                                     : !scheme.name.empty() ? scheme.name
                                                            : "EDITED";
    FileNameAnswer typed{default_name};
    fs::path file;
    for (;;) {
        // After a declined replace, the name just typed is offered again.
        typed = prompt_scheme_file_name(context, typed.name);
        const fs::path folder = scheme_folder(args.app->options.install_path);
        std::error_code ignored;
        fs::create_directories(folder, ignored);  // a failure shows when writing
        // The cleaned name gets ".SCH" appended inside the scheme folder.
        file = folder / (clean_scheme_file_name(typed.name) + ".SCH");
        const fs::path existing = resolve_case(file);
        // A missing file, or the very file that was opened, is written without asking.
        if (!regular_file(existing) || same_file(existing, opened)) break;
        if (typed.closed) {
            // No one is left to answer the question; another scheme's file stays whole.
            log_warn("scheme editor: window closed; not saved, %s is another scheme's file",
                     existing.filename().string().c_str());
            return SaveOutcome::WindowClosed;
        }
        const Answer replace = ask_replace(context, existing.filename().string());
        if (replace == Answer::WindowClosed) return SaveOutcome::WindowClosed;
        if (replace == Answer::Yes) break;
    }
    // Write errors arrive as exceptions and leave the app's scheme unchanged.
    try {
        write_scheme(scheme, file);
    } catch (const std::exception& e) {
        log_warn("scheme editor: save failed: %s", e.what());
        // A closed window, before or under the notice, ends the editor; otherwise Failed sends the
        // user back to the board with every edit kept.
        if (typed.closed || !show_save_failure(context, short_reason(file, e.what())))
            return SaveOutcome::WindowClosed;
        return SaveOutcome::Failed;
    }
    *args.scheme = scheme;
    // The stored path is the one resolve_case returns for the written file.
    if (args.scheme_path != nullptr) *args.scheme_path = resolve_case(file);
    // A window closed during the name prompt still saves, but reports WindowClosed so the caller
    // stops.
    return typed.closed ? SaveOutcome::WindowClosed : SaveOutcome::Saved;
}

}  // namespace zephon::game
