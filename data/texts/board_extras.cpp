/*
 * Reads a stage's board extras into BoardExtra records. read_board_extras builds the path from the
 * level number and hands it to read_board_extras_file, which loads the text and gives an empty
 * list on any read exception. parse_board_extras then walks the lines, keeps those that start with
 * '-', and picks the record kind by the letter after the dash. Every column and row goes through
 * fit_to_board with the caller's width and height; a line with too few fields or an unknown letter
 * adds nothing.
 */
#include "data/texts/board_extras.h"

#include <exception>
#include <string>

#include "data/texts/text_fields.h"
#include "data/texts/text_file.h"

namespace zephon::game {

namespace {

// A missing or malformed number becomes 0, so a bad coordinate puts the extra on column or row 0
// rather than dropping the line.
std::int32_t int_or_zero(std::string_view field) { return parse_i32(field).value_or(0); }

// Always gives at least one field, and a trailing comma gives a final empty one: "A,N,3," yields
// "A", "N", "3", "". The views point into `text`, so it must outlive them.
std::vector<std::string_view> split_trimmed(std::string_view text) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = text.find(',');
        fields.push_back(trim_text(text.substr(0, comma)));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

// ASCII letters only; every other byte is returned unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// N, E, S, W by the first letter, so "north" and "N" both point up; -1 for anything else.
std::int32_t compass_direction(std::string_view field) {
    if (field.empty()) return -1;
    switch (upper(field.front())) {
    case 'N': return 0;
    case 'E': return 1;
    case 'S': return 2;
    case 'W': return 3;
    default: return -1;
    }
}

}  // namespace

std::int32_t fit_to_board(std::int32_t value, std::int32_t dimension) {
    if (dimension <= 0) return 0;
    // C++ keeps the sign in %, so the outer % is needed. With dimension 10, -1 gives (10 - 1) % 10
    // = 9, and -10 gives (10 + 0) % 10 = 0. With the same dimension, 12 is clamped to 9.
    if (value < 0) return (dimension + value % dimension) % dimension;
    if (value >= dimension) return dimension - 1;
    return value;
}

std::vector<BoardExtra> parse_board_extras(std::string_view text, std::int32_t width,
                                           std::int32_t height) {
    std::vector<BoardExtra> extras;
    for (const std::string_view raw : split_lines(text)) {
        const std::string_view line = trim_text(raw);
        // The line is trimmed, so line[1] is the record letter right after the dash.
        if (line.size() < 2 || line[0] != '-') continue;
        // Field 0 is the record letter with whatever precedes the first comma.
        const std::vector<std::string_view> f = split_trimmed(line.substr(1));
        BoardExtra extra;
        switch (upper(line[1])) {
        case 'A':
        case 'C': {
            // "-A,N,3,4" gives the fields "A", "N", "3", "4": type 0, direction 0, x 3, y 4.
            // Fields past the fourth are ignored.
            if (f.size() < 4) continue;
            const std::int32_t direction = compass_direction(f[1]);
            if (direction < 0) continue;
            extra.type = upper(line[1]) == 'A' ? 0 : 2;
            extra.direction = direction;
            extra.x = fit_to_board(int_or_zero(f[2]), width);
            extra.y = fit_to_board(int_or_zero(f[3]), height);
            break;
        }
        case 'T':
            if (f.size() < 3) continue;
            extra.type = 3;
            // "-T,H,x" marks a random trampoline. It still needs three fields, and its x and y
            // stay 0.
            if (!f[1].empty() && upper(f[1].front()) == 'H') {
                extra.random = true;
            } else {
                extra.x = fit_to_board(int_or_zero(f[1]), width);
                extra.y = fit_to_board(int_or_zero(f[2]), height);
            }
            break;
        case 'W':
            // Field 1 is never read: only the ids pair warps.
            if (f.size() < 6) continue;
            extra.type = 1;
            // Ids are not fitted to the board, and a missing id is 0, so unnumbered warps all
            // share id 0.
            extra.id = int_or_zero(f[2]);
            extra.x = fit_to_board(int_or_zero(f[3]), width);
            extra.y = fit_to_board(int_or_zero(f[4]), height);
            extra.target = int_or_zero(f[5]);
            break;
        default: continue;
        }
        extras.push_back(extra);
    }
    return extras;
}

std::vector<BoardExtra> read_board_extras_file(const std::filesystem::path& path,
                                               std::int32_t width, std::int32_t height) {
    std::string text;
    try {
        text = read_text_file(path);
    } catch (const std::exception&) {
        return {};  // most stages have no extras file
    }
    return parse_board_extras(text, width, height);
}

std::vector<BoardExtra> read_board_extras(const std::filesystem::path& install, std::int32_t level,
                                          std::int32_t width, std::int32_t height) {
    // Level 3 gives "EXTRA3.RES"; a negative level gives a name such as "EXTRA-1.RES".
    const std::string name = "EXTRA" + std::to_string(level) + ".RES";
    return read_board_extras_file(install / "DATA" / "RES" / name, width, height);
}

}  // namespace zephon::game
