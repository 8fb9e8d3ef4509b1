#include "data/decoders/ani_file.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "data/platform/replace_file.h"
#include "data/platform/whole_file.h"

namespace zephon::game {

namespace {

constexpr char kMagic[10] = {'C', 'H', 'F', 'I', 'L', 'E', 'A', 'N', 'I', ' '};
constexpr std::uint64_t kHeaderSize = 16;
constexpr std::uint64_t kItemHeadSize = 10;

// Reads the header of an item nested in `parent`. An item that claims to run past its
// parent would make the parent's contents overlap whatever follows it, so the file is
// refused rather than walked further.
AniItem read_nested_header(BinaryReader& cursor, const AniItem& parent) {
    const AniItem item = read_item_header(cursor);
    if (item.payload_end > parent.payload_end) {
        throw std::runtime_error("ANI: item overruns its parent");
    }
    return item;
}

// Calls `handle` for each item nested in `parent`, then leaves the cursor at the end of
// each one. Stops when fewer bytes than an item head remain.
template <typename Handler>
void for_each_nested(BinaryReader& cursor, const AniItem& parent, Handler&& handle) {
    while (cursor.pos <= parent.payload_end && parent.payload_end - cursor.pos >= kItemHeadSize) {
        const AniItem item = read_nested_header(cursor, parent);
        handle(item);
        cursor.seek(item.payload_end);
    }
}

// Text up to the first zero byte or the end of the payload.
std::string read_name(BinaryReader& cursor, const AniItem& item) {
    const std::uint64_t at = cursor.pos;
    cursor.skip(item.length);
    const auto* begin = reinterpret_cast<const char*>(cursor.data + at);
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, item.length));
    return std::string(begin, end ? end : begin + item.length);
}

// `budget_left` is what the file's pictures may still take decoded; each picture is
// counted, before it is decoded, against what the ones before it left.
void read_frame_item(BinaryReader& cursor, const AniItem& item, AnimFrame& frame,
                     const std::string& name, std::uint64_t& budget_left) {
    if (item.tag == ani_tag("FNAM")) {
        frame.name = read_name(cursor, item);
    } else if (item.tag == ani_tag("CIMG")) {
        std::string kept = std::move(frame.name);
        frame = decode_cimg(cursor, item, name, budget_left);
        frame.name = std::move(kept);
        budget_left -= decoded_bytes(frame.image.rgba.size() / 4, !frame.image.indices.empty());
    }
}

AnimStep read_step(BinaryReader& cursor, const AniItem& stat) {
    AnimStep step;
    for_each_nested(cursor, stat, [&](const AniItem& item) {
        if (item.tag == ani_tag("HEAD") && item.length >= 2) {
            step.extra = cursor.read_u16();
        } else if (item.tag == ani_tag("FRAM") && item.length >= 8) {
            cursor.skip(2);
            step.frame = cursor.read_u16();
            step.dx = cursor.read_i16();
            step.dy = cursor.read_i16();
        }
    });
    return step;
}

void read_sequence_item(BinaryReader& cursor, const AniItem& item, AnimSequence& sequence) {
    if (item.tag == ani_tag("HEAD")) {
        sequence.name = read_name(cursor, item);
    } else if (item.tag == ani_tag("STAT")) {
        sequence.steps.push_back(read_step(cursor, item));
    }
}

void read_ani_item(BinaryReader& cursor, const AniItem& item, AniFile& ani, const std::string& name,
                   std::uint64_t& budget_left) {
    if (item.tag == ani_tag("CBOX")) {
        ani.cbox[0] = cursor.read_u16();
        ani.cbox[1] = cursor.read_u16();
    } else if (item.tag == ani_tag("FRAM")) {
        AnimFrame frame;
        for_each_nested(cursor, item, [&](const AniItem& nested) {
            read_frame_item(cursor, nested, frame, name, budget_left);
        });
        ani.frames.push_back(std::move(frame));
    } else if (item.tag == ani_tag("SEQ ")) {
        AnimSequence sequence;
        for_each_nested(cursor, item, [&](const AniItem& nested) {
            read_sequence_item(cursor, nested, sequence);
        });
        ani.sequences.push_back(std::move(sequence));
    }
}

}  // namespace

void validate_sequence(AnimSequence& sequence, std::size_t frame_count,
                       std::vector<std::string>& warnings) {
    const auto n = static_cast<std::int64_t>(frame_count);
    for (AnimStep& step : sequence.steps) {
        if (step.frame < -1 || step.frame >= n) {
            warnings.push_back("sequence '" + sequence.name + "' references frame " +
                               std::to_string(step.frame) + " (only " + std::to_string(n) +
                               " exist), dropped");
            step.frame = -1;
        }
    }
}

AniFile parse_ani(const std::vector<std::uint8_t>& bytes, const std::string& name,
                  std::uint64_t decode_budget) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        throw_ani_error(name, "bad magic");
    }
    BinaryReader cursor(bytes);
    cursor.seek(sizeof kMagic);
    const std::uint64_t declared_end = std::uint64_t{cursor.read_u32()} + kHeaderSize;
    cursor.skip(2);
    if (declared_end > cursor.size) throw_ani_error(name, "declared length overruns file");

    AniFile ani;
    // The last item may run past the declared region as long as it stays inside the file,
    // so the cursor can end up beyond declared_end.
    while (cursor.pos <= declared_end && declared_end - cursor.pos >= kItemHeadSize) {
        const AniItem item = read_item_header(cursor);
        read_ani_item(cursor, item, ani, name, decode_budget);
        cursor.seek(item.payload_end);
    }
    for (AnimSequence& sequence : ani.sequences) {
        validate_sequence(sequence, ani.frames.size(), ani.warnings);
    }
    return ani;
}

AniFile read_ani(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    const std::string name = path_text(path);
    // Container, run-length and cursor faults, and the sequence warnings, say nothing of
    // the file; the log must tell which one of many is broken.
    const std::string where = "ANI '" + name + "': ";
    AniFile ani = naming_errors(where, [&] { return parse_ani(bytes, name); });
    for (std::string& warning : ani.warnings) warning.insert(0, where);
    return ani;
}

}  // namespace zephon::game
