// The state hash: FNV-1a over 64 bits of a fixed, field-by-field little-endian
// serialisation of the World, taken in the order of the field tables (sim/world_fields.h).
// Machines compare it to detect divergence, so the bytes must never depend on the
// compiler's struct layout.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "sim/world.h"
#include "sim/world_fields.h"

namespace zephon::sim {
namespace {

// Start value of this system's hash (deliberately not the standard FNV offset basis); it
// identifies the hash and must be the same in every build that plays together.
constexpr std::uint64_t kHashStart = 0x7a65706e6f6e3937ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// What an absent seat contributes in place of its player record.
constexpr std::uint64_t kAbsentSeat = 0xEE;

// The raw bits of an integer, bool or enum field, widened without sign extension.
template <typename T>
std::uint64_t bits_of(T value) {
    if constexpr (std::is_enum_v<T>) {
        return bits_of(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? 1 : 0;
    } else {
        return static_cast<std::make_unsigned_t<T>>(value);
    }
}

// A visitor of the field tables that feeds every hashed field's bytes to FNV-1a.
class HashWriter {
public:
    template <typename T>
    void field(std::string_view, const T& value, Hashed hashed = Hashed::Yes) {
        if (hashed == Hashed::No) return;
        if constexpr (kIsStdArray<T>) {
            for (const auto& element : value) field({}, element, hashed);
        } else if (hashed == Hashed::Low16) {
            le(bits_of(value) & 0xFFFF, 2);
        } else {
            le(bits_of(value), sizeof(T));
        }
    }
    template <typename R>
    void record(std::string_view, const R& record, Hashed hashed = Hashed::Yes) {
        if (hashed != Hashed::No) visit_fields(record, *this);
    }
    template <typename L>
    void records(std::string_view name, const L& list, Hashed hashed = Hashed::Yes) {
        if (hashed == Hashed::No) return;
        if constexpr (kIsStdVector<L>) {
            if (hashed != Hashed::WithoutLength) le(list.size(), 8);
        }
        for (const auto& element : list) {
            if constexpr (kIsStdArray<std::remove_cvref_t<decltype(element)>>)
                records(name, element, hashed);
            else
                visit_fields(element, *this);
        }
    }
    template <typename T, typename F>
    void optional(std::string_view, const T& tag, F&& fields) {
        if (tag != 0)
            fields();
        else
            le(kAbsentSeat, 8);
    }
    template <typename F>
    void when(bool condition, F&& fields) {
        if (condition) fields();
    }
    template <typename F>
    void each_index(std::string_view, int count, F&& fields) {
        for (int i = 0; i < count; ++i) fields(i);
    }

    std::uint64_t value() const { return h_; }

private:
    void le(std::uint64_t v, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) {
            h_ = (h_ ^ static_cast<std::uint8_t>(v >> (8 * i))) * kFnvPrime;
        }
    }
    std::uint64_t h_ = kHashStart;
};

}  // namespace

std::uint64_t World::hash() const {
    HashWriter writer;
    visit_fields(*this, writer);
    return writer.value();
}

}  // namespace zephon::sim
