#include "presentation/text/text_view.h"

namespace zephon::game {

// Appended to the credits page of the installed game, if there is one. Plain text in the
// game's character set; the one picture is the one stored inside the program.
const std::string& credits_text() {
    static const std::string text =
        "--------------------------------------------------------------\n"
        "\n"
        "OPEN QUILLFIRE\n"
        // The picture is 100 pixels high and centred on its line: blank lines keep the
        // text around it clear.
        "\n\n\n\n\n"
        "<IMGOPENQF_AUTHOR>\n"
        "\n\n\n\n\n"
        "Open Quillfire is a new program that plays Tessel Quillfire on the\n"
        "data files of an installed copy of the game. It carries none of\n"
        "that game's artwork, sound or levels: everything you see and hear\n"
        "is read from the installation at start-up.\n"
        "\n"
        "Matches are computed by a deterministic simulation that ticks\n"
        "twenty times a second, so the same inputs always give the same\n"
        "round. That is what lets computer players, recorded demos and\n"
        "games over the network agree on every bomb and every flame.\n"
        "\n"
        "Up to ten players share a board: two on one keyboard, more on\n"
        "gamepads, and computer players in the remaining seats. Online,\n"
        "players meet through a lobby and play with rollback netcode.\n"
        "\n"
        "Thank you for playing.\n"
        "\n"
        "--------------------------------------------------------------\n";
    return text;
}

}  // namespace zephon::game
