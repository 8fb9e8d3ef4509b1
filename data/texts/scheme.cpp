#include "data/texts/scheme.h"

#include <stdexcept>
#include <system_error>

#include "data/platform/case_path.h"
#include "data/platform/replace_file.h"
#include "data/texts/text_fields.h"
#include "data/texts/text_file.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path,
                       const std::string& after = {}) {
    throw std::runtime_error(what + path_text(path) + after);
}

// Splits at commas without trimming; with a limit, the last field keeps the rest of the
// text, commas included (a power-up's name may contain commas).
std::vector<std::string_view> split_fields(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos || fields.size() + 1 == limit) {
            fields.push_back(text);
            return fields;
        }
        fields.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
}

// A field quoted in an error: a damaged file may hold megabytes on one line, which would
// become one log line of the same size.
std::string quoted_field(std::string_view field) {
    constexpr std::size_t kMaxQuoted = 64;
    if (field.size() <= kMaxQuoted) return std::string(field);
    return std::string(field.substr(0, kMaxQuoted)) + "...";
}

std::int32_t parse_scheme_int(std::string_view field, std::size_t line, const fs::path& path) {
    if (const auto value = parse_i32(field)) return *value;
    throw std::runtime_error("scheme: bad numeric field '" + quoted_field(field) + "' on line " +
                             std::to_string(line) + ": " + path_text(path));
}

}  // namespace

Scheme parse_scheme(std::string_view text, const fs::path& path) {
    Scheme scheme;
    std::size_t line_number = 0;
    for (const std::string_view raw : split_lines(text)) {
        ++line_number;
        const std::string_view line = trim_text(raw);
        if (line.size() < 2 || line[0] != '-') continue;  // also skips ';' comments
        // The third character is the comma of "-V," and the like; it is not checked.
        const std::string_view payload = line.size() > 3 ? line.substr(3) : std::string_view{};
        const auto number = [&](std::string_view field) {
            return parse_scheme_int(field, line_number, path);
        };
        switch (line[1]) {
        case 'V': scheme.version = number(payload); break;
        case 'N': scheme.name = std::string(trim_text(payload)); break;
        case 'B': scheme.brick_density = number(payload); break;
        case 'R': {
            // The row number before the comma is not used: rows keep file order.
            const std::size_t comma = payload.find(',');
            if (comma == std::string_view::npos) fail("bad -R line: ", path);
            scheme.rows.emplace_back(trim_text(payload.substr(comma + 1)));
            break;
        }
        case 'S': {
            const auto fields = split_fields(payload, 0);
            if (fields.size() < 3) fail("bad -S line: ", path);
            SchemeStart start;
            start.player = number(fields[0]);
            start.x = number(fields[1]);
            start.y = number(fields[2]);
            if (fields.size() >= 4) {
                start.flag = number(fields[3]) != 0 ? 1 : 0;
                start.has_flag = true;
            }
            scheme.starts.push_back(start);
            break;
        }
        case 'P': {
            const auto fields = split_fields(payload, 6);
            if (fields.size() < 5) fail("bad -P line: ", path);
            SchemePowerup rule;
            rule.index = number(fields[0]);
            rule.born_with = number(fields[1]);
            rule.has_override = number(fields[2]);
            rule.override_value = number(fields[3]);
            rule.forbidden = number(fields[4]);
            if (fields.size() == 6) rule.name = std::string(trim_text(fields[5]));
            scheme.powerups.push_back(std::move(rule));
            break;
        }
        default: break;  // other record letters, lower case included, belong to nobody
        }
    }
    if (scheme.rows.empty()) fail("scheme has no rows: ", path);
    for (const std::string& row : scheme.rows) {
        if (row.size() != scheme.rows.front().size()) fail("scheme rows differ in width: ", path);
    }
    return scheme;
}

Scheme read_scheme(const fs::path& path) {
    std::string text;
    try {
        text = read_text_file(path);
    } catch (const std::exception&) {
        fail("cannot open scheme: ", path);
    }
    return parse_scheme(text, path);
}

std::string format_scheme(const Scheme& scheme) {
    std::string out;
    out += "; Tessel Quillfire scheme file\n";
    out += "; written by Open Quillfire's scheme editor (docs/re/results-and-options.md #5)\n";
    out += "-V," + std::to_string(scheme.version) + "\n";
    out += "-N," + scheme.name + "\n";
    out += "-B," + std::to_string(scheme.brick_density) + "\n";
    for (std::size_t i = 0; i < scheme.rows.size(); ++i) {
        out += "-R," + std::to_string(i) + "," + scheme.rows[i] + "\n";
    }
    for (const SchemeStart& s : scheme.starts) {
        // The flag is always written so that the file reads back the same everywhere.
        out += "-S," + std::to_string(s.player) + "," + std::to_string(s.x) + "," +
               std::to_string(s.y) + "," + std::to_string(s.flag) + "\n";
    }
    for (const SchemePowerup& p : scheme.powerups) {
        out += "-P," + std::to_string(p.index) + "," + std::to_string(p.born_with) + "," +
               std::to_string(p.has_override) + "," + std::to_string(p.override_value) + "," +
               std::to_string(p.forbidden);
        if (!p.name.empty()) out += "," + p.name;
        out += "\n";
    }
    return out;
}

namespace {

// The file a save replaces: an existing one that matches without regard to case, else
// the given name inside its (case-resolved) folder.
fs::path save_target(const fs::path& path) {
    const fs::path existing = resolve_case(path);
    if (exists_nocase(existing)) return existing;
    return resolve_case(path.parent_path()) / path.filename();
}

}  // namespace

void write_scheme(const Scheme& scheme, const fs::path& path) {
    // The old scheme is replaced only once the new text is completely on disk. A file
    // that cannot even be started (no folder, a folder or a read-only file in its place,
    // a full disk) is one that cannot be opened; the system's reason follows the path.
    const ReplaceResult result = replace_file_contents(save_target(path), format_scheme(scheme));
    if (!result.ok) {
        fail(result.created ? "failed writing scheme: " : "cannot write scheme: ", path,
             ": " + result.reason);
    }
}

}  // namespace zephon::game
