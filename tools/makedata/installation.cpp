/*
 * Builds the generated game installation: plan lists every output path with a deferred generator,
 * and write_installation runs those generators on a small thread pool, then writes the results to
 * disk in plan order. Each generator is a closure owning copies of what it needs, so any thread
 * can run it at any time. The omit and truncate options match paths ignoring case and slash
 * direction, and either skip a file or write only its first half.
 */
#include "tools/makedata/installation.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "tools/makedata/ani_writer.h"
#include "tools/makedata/art_sets.h"
#include "tools/makedata/help_pages.h"
#include "tools/makedata/pcx_writer.h"
#include "tools/makedata/small_formats.h"
#include "tools/makedata/sound_bank.h"
#include "tools/makedata/text_files.h"

namespace zephon::tools {
namespace {

// make is called once per file, from one of the worker threads.
struct PlannedFile {
    std::string path;  // relative, '/' separated
    std::function<std::vector<std::uint8_t>()> make;
};

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// Compares paths ignoring case and treating '\\' as '/'; the lengths must match exactly, so "a//b"
// and "a/b" differ.
bool same_path(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '\\' ? '/' : a[i], y = b[i] == '\\' ? '/' : b[i];
        if (std::toupper(static_cast<unsigned char>(x)) !=
            std::toupper(static_cast<unsigned char>(y)))
            return false;
    }
    return true;
}

std::vector<PlannedFile> plan(bool hd) {
    std::vector<PlannedFile> files;
    // The content is moved into the closure so the plan owns it after help_pages and the other
    // sources have returned.
    auto text = [&](std::string path, std::string content) {
        files.push_back({std::move(path), [c = std::move(content)] { return bytes_of(c); }});
    };
    files.push_back({"COLOR.PAL", encode_colour_pal});
    files.push_back({"FONT6.FON", encode_font});
    text("MESSAGES.TXT", messages_text());
    files.push_back(
        {"QF95.ICO", [] { return encode_icon(draw_window_icon(16), draw_window_icon(32)); }});
    for (int c = 0; c < 10; ++c) {
        files.push_back({std::to_string(c) + ".RMP", [c] { return encode_remap(c); }});
    }
    for (auto& [name, content] : help_pages()) text(name, content);
    for (auto& [name, content] : campaign_files()) text(name, content);
    for (auto& [name, content] : scheme_files()) text("DATA/SCHEMES/" + name, content);
    text("DATA/RES/VALUELST.RES", value_list_text());
    text("DATA/RES/SOUNDLST.RES", sound_list_text());
    for (int s = 0; s <= 10; ++s)
        text("DATA/RES/EXTRA" + std::to_string(s) + ".RES", board_extras_text(s));
    for (const PictureRecipe& r : picture_recipes()) {
        files.push_back(
            {"DATA/RES/" + r.name + ".PCX", [r] { return encode_pcx_indexed(r.draw(1)); }});
    }
    for (const AniRecipe& r : animation_recipes()) {
        files.push_back(
            {"DATA/ANI/" + r.stem + ".ANI", [r] { return encode_ani(r.draw(1), false); }});
    }
    for (const SoundEntry& e : sound_entries()) {
        std::string path = "DATA/SOUND/" + e.name + ".RSS";
        // Sound entries can share a name; only the first one for a path is synthesized, and the
        // test uses exact string equality rather than same_path.
        bool seen = std::any_of(files.begin(), files.end(),
                                [&](const PlannedFile& f) { return f.path == path; });
        if (!seen) files.push_back({path, [e] { return synthesize(e); }});
    }
    // The HD set redraws the same recipes at scale 2, with PCX pictures as RGB and ANI files with
    // the second flag set, under DATA_HD.
    if (hd) {
        for (const PictureRecipe& r : picture_recipes()) {
            files.push_back(
                {"DATA_HD/RES/" + r.name + ".PCX", [r] { return encode_pcx_rgb(r.draw(2)); }});
        }
        for (const AniRecipe& r : animation_recipes()) {
            files.push_back(
                {"DATA_HD/ANI/" + r.stem + ".ANI", [r] { return encode_ani(r.draw(2), true); }});
        }
    }
    return files;
}

}  // namespace

InstallResult write_installation(const InstallOptions& options) {
    InstallResult result;
    std::vector<PlannedFile> files = plan(options.hd);

    // Drawing dominates the time; files are independent, so they are made in parallel and
    // written afterwards in plan order.
    std::vector<std::vector<std::uint8_t>> contents(files.size());
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0; the clamp keeps between one and eight workers.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            // Each increment of next hands out a distinct index, so each slot of contents is
            // written by a single thread and each file is made once; the joins make the results
            // visible to the loop below.
            for (std::size_t i = next++; i < files.size(); i = next++)
                contents[i] = files[i].make();
        });
    }
    for (std::thread& t : pool) t.join();

    std::error_code ec;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PlannedFile& f = files[i];
        // Omitted files are still generated, but are never written or listed.
        if (!options.omit.empty() && same_path(f.path, options.omit)) {
            result.omit_matched = true;
            continue;
        }
        std::vector<std::uint8_t>& bytes = contents[i];
        if (!options.truncate.empty() && same_path(f.path, options.truncate)) {
            result.truncate_matched = true;
            // Truncation keeps the first half, rounded down.
            bytes.resize(bytes.size() / 2);
        }
        std::filesystem::path target = options.root / std::filesystem::path(f.path);
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            result.error =
                "cannot create folder " + target.parent_path().string() + ": " + ec.message();
            // On the first failure the result returns with ok not set, while files already written
            // stay on disk and remain listed in result.files.
            return result;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            result.error = "cannot write " + target.string();
            return result;
        }
        result.files.push_back(f.path);
    }
    result.ok = true;
    return result;
}

}  // namespace zephon::tools
