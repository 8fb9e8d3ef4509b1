#pragma once
// The picture kept inside the program for the built-in credits page: an abstract pattern
// of our own, 100 x 100 pixels, as a three-plane PCX file.
#include <cstddef>
#include <cstdint>

namespace zephon::game {

extern const std::uint8_t kStoredPicturePcx[];
extern const std::size_t kStoredPicturePcxSize;

}  // namespace zephon::game
