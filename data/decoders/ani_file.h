#pragma once
// ANI files: the game's sprite containers. Frames carry a name and a CIMG picture;
// sequences list which frame to show with which offset. The container is read strictly
// (any fault rejects the file); bad frame references in sequences only become warnings.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/decoders/cimg.h"

namespace zephon::game {

struct AnimStep {
    std::int32_t frame = -1;  // index into AniFile::frames, -1 = no frame
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t extra = 0;  // kept as read; nothing uses it
};

struct AnimSequence {
    std::string name;  // several sequences may share a name; users take the first
    std::vector<AnimStep> steps;
};

struct AniFile {
    std::array<std::int32_t, 2> cbox{};  // the last CBOX item's two values; nothing reads them
    std::vector<AnimFrame> frames;
    std::vector<AnimSequence> sequences;
    std::vector<std::string> warnings;
};

// Reads a whole ANI file. Throws std::runtime_error ("ANI '<path>': bad magic", ...,
// "ANI: item overruns file", CIMG and RLE faults) or the cursor's std::out_of_range; past
// read_file, every error text and every warning begins with "ANI '<path>': ".
AniFile read_ani(const std::filesystem::path& path);

// The same from bytes in memory; `name` stands for the path in error texts. The decoded
// pictures of the file together may take at most `decode_budget` bytes (decoded_bytes);
// the picture that would pass it fails the file before it is decoded.
AniFile parse_ani(const std::vector<std::uint8_t>& bytes, const std::string& name,
                  std::uint64_t decode_budget = kDecodeBudgetBytes);

// Neutralises steps that name a frame outside 0..frame_count-1, keeping their offsets,
// and reports each one in `warnings`.
void validate_sequence(AnimSequence& sequence, std::size_t frame_count,
                       std::vector<std::string>& warnings);

}  // namespace zephon::game
