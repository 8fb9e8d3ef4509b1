#pragma once
// Field tables: every state record lists its fields once, in one function
// `visit_fields(record, visitor)`, and everything that walks a record field by field (the
// state hash, a wire serialiser, a field-by-field desync report, the tests) walks that
// table. The order of a table is the canonical order of the record's fields: the state
// hash takes its bytes in that order, so it is part of the format and must not change.
//
// A table calls these on its visitor (a visitor implements all of them; `name` is the
// field's name as written in the struct, for reports):
//   v.field(name, value, hashed = Hashed::Yes)    an integer, bool or enum, or a std::array
//                                                 of them (any depth)
//   v.record(name, record, hashed = Hashed::Yes)  a nested record with a table of its own
//   v.records(name, list, hashed = Hashed::Yes)   a std::array (any depth) or std::vector
//                                                 of records with a table of their own
//   v.optional(name, tag, fields)                 the tag field, then `fields()`, which
//                                                 exist only while the tag is non-zero
//   v.when(condition, fields)                     `fields()` count only while the condition
//                                                 holds (it reads fields visited before)
//   v.each_index(name, count, fields)             parallel arrays walked index by index:
//                                                 `fields(i)` for i in [0, count)
// Tables take the record as a const or a mutable reference, so a reader can fill a record
// through the same table that a writer walks.
//
// Each table is checked at compile time against its struct (see table_matches_struct), so
// a field added to a struct without its table fails the build.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zephon::sim {

// How the state hash takes a field. Everything else about a field (its name, its place,
// its type) is the same for every walker.
enum class Hashed : std::uint8_t {
    Yes,            // every byte, little-endian
    Low16,          // only the low 16 bits
    WithoutLength,  // a growing list: its records, not its length
    No,             // not hashed: it does not steer the future (or is a copy of the rules)
};

// A reference to T, const or not: the record parameter of a table.
template <typename Ref, typename T>
concept RefTo = std::same_as<std::remove_const_t<Ref>, T>;

template <typename T>
inline constexpr bool kIsStdArray = false;
template <typename T, std::size_t N>
inline constexpr bool kIsStdArray<std::array<T, N>> = true;

template <typename T>
inline constexpr bool kIsStdVector = false;
template <typename T, typename A>
inline constexpr bool kIsStdVector<std::vector<T, A>> = true;

namespace fields_detail {

// Converts to any member type; only used unevaluated, to count an aggregate's members.
struct AnyMember {
    template <typename T>
    constexpr operator T() const;  // NOLINT(google-explicit-constructor)
};

template <typename T, std::size_t... I>
constexpr bool brace_initialisable(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}

// The number of members of an aggregate (a std::array member counts once).
template <typename T, std::size_t N = 0>
constexpr int member_count() {
    if constexpr (brace_initialisable<T>(std::make_index_sequence<N + 1>{}))
        return member_count<T, N + 1>();
    else
        return static_cast<int>(N);
}

struct Count {
    int members = 0;
    int vectors = 0;
    bool repeated = false;
};

// Counts what one table visits at its own level (nested records have tables of their own)
// and notices a member visited twice. Conditional fields count whatever the condition.
class Census {
public:
    template <typename T>
    constexpr void field(std::string_view, const T& value, Hashed = Hashed::Yes) {
        note(&value);
    }
    template <typename R>
    constexpr void record(std::string_view, const R& record, Hashed = Hashed::Yes) {
        note(&record);
    }
    template <typename L>
    constexpr void records(std::string_view, const L& list, Hashed = Hashed::Yes) {
        note(&list);
        if constexpr (kIsStdVector<L>) ++count_.vectors;
    }
    template <typename T, typename F>
    constexpr void optional(std::string_view, const T& tag, F&& fields) {
        note(&tag);
        fields();
    }
    template <typename F>
    constexpr void when(bool, F&& fields) {
        fields();
    }
    template <typename F>
    constexpr void each_index(std::string_view, int, F&& fields) {
        fields(0);
    }
    constexpr Count count() const { return count_; }

private:
    static constexpr int kMost = 64;
    constexpr void note(const void* member) {
        for (int i = 0; i < count_.members && i < kMost; ++i) {
            if (seen_[i] == member) count_.repeated = true;
        }
        if (count_.members < kMost) seen_[count_.members] = member;
        ++count_.members;
    }
    std::array<const void*, kMost> seen_{};
    Count count_;
};

template <typename T>
constexpr Count census() {
    const T record{};
    Census c;
    visit_fields(record, c);
    return c.count();
}

}  // namespace fields_detail

// True when the table of aggregate T visits each member of T exactly once.
template <typename T>
constexpr bool table_matches_struct() {
    constexpr fields_detail::Count c = fields_detail::census<T>();
    return !c.repeated && c.vectors == 0 && c.members == fields_detail::member_count<T>();
}

}  // namespace zephon::sim
