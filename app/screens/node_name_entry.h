#pragma once
// The node name dialog of the options screen: a text box over the options backdrop. Return
// accepts a non-empty text; Escape or a window close keeps the current name, and a close then
// ends the program (closed is set).
#include <SDL3/SDL.h>

#include <string>

namespace zephon::game {

struct OptionsContext;

class NodeNameEntry {
public:
    static constexpr std::size_t kMaxLength = 30;

    NodeNameEntry(OptionsContext* context, std::string backdrop, const std::string& current);

    std::string run();
    void draw();
    // One event of the dialog's loop (the pure part of it).
    void handle(const SDL_Event& event);

    OptionsContext* context;
    std::string backdrop;
    std::string text;
    std::string result;
    bool running = true;
    bool closed = false;  // the window was closed
};

}  // namespace zephon::game
