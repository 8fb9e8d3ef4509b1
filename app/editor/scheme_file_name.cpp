/*
 * Turns typed text into a scheme file name and keeps the name prompt's buffer within bounds.
 * clean_scheme_file_name walks the bytes once: it folds each UTF-8 sequence into a single "_",
 * stops at 30 characters, and then handles the empty and device-name cases. append_limited holds
 * the typing buffer to the same 30-byte limit without cutting a sequence in two.
 */
#include "app/editor/scheme_file_name.h"

#include "data/platform/case_path.h"

namespace zephon::game {
namespace {

bool ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool reserved_device(const std::string& name) {
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (equals_nocase(name, device)) return true;
    }
    if (name.size() != 4 || name[3] < '0' || name[3] > '9') return false;
    const std::string head = name.substr(0, 3);
    return equals_nocase(head, "COM") || equals_nocase(head, "LPT");
}

}  // namespace

std::string clean_scheme_file_name(const std::string& typed) {
    std::string name;
    bool in_sequence = false;
    for (const char ch : typed) {
        const auto c = static_cast<unsigned char>(ch);
        // Continuation bytes after a byte of 0x80 or above are skipped, so a two-byte "é" yields
        // one "_". A stray continuation byte with no lead still counts as one character.
        if (in_sequence && continuation(c)) continue;
        in_sequence = c >= 0x80;
        if (name.size() == kSchemeFileNameLimit) break;
        name.push_back(ascii_alnum(c) ? ch : '_');
    }
    if (name.empty()) return "EDITED";
    if (reserved_device(name)) name.push_back('_');
    return name;
}

void append_limited(std::string& buffer, const std::string& text) {
    if (buffer.size() >= kSchemeFileNameLimit) return;
    std::size_t take = std::min(text.size(), kSchemeFileNameLimit - buffer.size());
    // Backs off while the cut would land on a continuation byte. With 29 bytes already in the
    // buffer and "é" typed, take starts at 1, drops to 0, and nothing is appended.
    while (take > 0 && take < text.size() && continuation(static_cast<unsigned char>(text[take])))
        --take;
    buffer.append(text, 0, take);
}

}  // namespace zephon::game
