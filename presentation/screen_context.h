#pragma once
// The pointers every screen receives by value: the shared, long-lived parts of the
// application. A plain record that owns nothing and never outlives the application that
// filled it. The field order is part of the interface: screens begin their own records with
// a copy of it.
#include <SDL3/SDL.h>

namespace zephon::game {

class AssetStore;
class SoundSink;
class SoundEventMapper;
struct KeyBindings;
class GamepadList;
class BitmapFont;
struct MenuCursor;  // the application's animated menu pointer
class PictureScreen;
class SpriteBank;
struct ValueTable;

struct ScreenContext {
    AssetStore* assets = nullptr;
    SoundSink* sound = nullptr;  // the audio engine
    SoundEventMapper* sound_events = nullptr;
    KeyBindings* key_bindings = nullptr;
    GamepadList* gamepads = nullptr;
    BitmapFont* font = nullptr;
    MenuCursor* menu_cursor = nullptr;
    PictureScreen* picture_screen = nullptr;
    SpriteBank* sprites = nullptr;
    ValueTable* values = nullptr;
    SDL_Renderer* renderer = nullptr;  // copied when the record is filled
    SDL_Window* window = nullptr;
};

}  // namespace zephon::game
