#include "presentation/input/legacy_scancodes.h"

namespace zephon::game {

// clang-format off
const LegacyScancodeTable kLegacyScancodes{{
    {1, 41},                                                          // Esc
    {2, 30}, {3, 31}, {4, 32}, {5, 33}, {6, 34}, {7, 35}, {8, 36},    // 1 .. 7
    {9, 37}, {10, 38}, {11, 39},                                      // 8, 9, 0
    {12, 45}, {13, 46}, {14, 42}, {15, 43},                           // - = Backspace Tab
    {16, 20}, {17, 26}, {18, 8}, {19, 21}, {20, 23},                  // Q W E R T
    {21, 28}, {22, 24}, {23, 12}, {24, 18}, {25, 19},                 // Y U I O P
    {26, 47}, {27, 48}, {28, 40}, {29, 224},                          // [ ] Enter LCtrl
    {30, 4}, {31, 22}, {32, 7}, {33, 9}, {34, 10},                    // A S D F G
    {35, 11}, {36, 13}, {37, 14}, {38, 15},                           // H J K L
    {39, 51}, {40, 52}, {41, 53}, {42, 225}, {43, 49},                // ; ' ` LShift backslash
    {44, 29}, {45, 27}, {46, 6}, {47, 25}, {48, 5}, {49, 17}, {50, 16},  // Z X C V B N M
    {51, 54}, {52, 55}, {53, 56}, {54, 229},                          // , . / RShift
    {55, 85}, {56, 226}, {57, 44}, {58, 57},                          // KP* LAlt Space Caps
    {59, 58}, {60, 59}, {61, 60}, {62, 61}, {63, 62},                 // F1 .. F5
    {64, 63}, {65, 64}, {66, 65}, {67, 66}, {68, 67},                 // F6 .. F10
    {69, 83}, {70, 71},                                               // Num Lock, Scroll Lock
    {71, 95}, {72, 96}, {73, 97}, {74, 86},                           // KP7 KP8 KP9 KP-
    {75, 92}, {76, 93}, {77, 94}, {78, 87},                           // KP4 KP5 KP6 KP+
    {79, 89}, {80, 90}, {81, 91}, {82, 98}, {83, 99},                 // KP1 KP2 KP3 KP0 KP.
    {87, 68}, {88, 69},                                               // F11 F12
    {156, 88}, {157, 228}, {181, 84}, {184, 230},                     // KPEnter RCtrl KP/ RAlt
    {199, 74}, {200, 82}, {201, 75}, {203, 80}, {205, 79},            // Home Up PgUp Left Right
    {207, 77}, {208, 81}, {209, 78}, {210, 73}, {211, 76},            // End Down PgDn Ins Del
}};
// clang-format on

int to_legacy_scancode(int sdl_scancode) {
    for (const LegacyScancodePair& pair : kLegacyScancodes) {
        if (pair.sdl == sdl_scancode) return pair.legacy;
    }
    return 0;
}

int from_legacy_scancode(int legacy) {
    for (const LegacyScancodePair& pair : kLegacyScancodes) {
        if (pair.legacy == legacy) return pair.sdl;
    }
    return 0;
}

}  // namespace zephon::game
