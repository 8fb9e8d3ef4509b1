#pragma once
// Stand-in until the board view lands: only the construction the application's start-up
// uses. Its body is in app/stand_ins.cpp; the real header replaces this file whole.
#include <SDL3/SDL.h>

namespace zephon::game {

class AssetStore;
class SpriteBank;
struct ValueTable;

class BoardView {
public:
    BoardView(SDL_Renderer* renderer, AssetStore* assets, SpriteBank* bank,
              const ValueTable* values);

    SDL_Renderer* renderer;
    AssetStore* assets;
    SpriteBank* bank;
    const ValueTable* values;
};

}  // namespace zephon::game
