#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The one hash of every table whose keys a file chooses: names, ids, paths, times, indices. The standard
// library's hash of a text has collisions that hold whatever its seed, and its hash of a number is the
// number, so a file could fill one bucket with all of its keys. SipHash under a key that the process draws
// from the system's random source has no collisions that a file can know.
namespace zntkit {

struct SipKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// SipHash-c-d of a message, read as little-endian words whatever the machine. Tables use 1-3; 2-4 is the form
// whose published vectors check the same code.
template <int kCompressionRounds, int kFinalizationRounds>
std::uint64_t SipHash(const SipKey& key, const void* message, std::size_t size) noexcept;

extern template std::uint64_t SipHash<1, 3>(const SipKey&, const void*, std::size_t) noexcept;
extern template std::uint64_t SipHash<2, 4>(const SipKey&, const void*, std::size_t) noexcept;

// The key of this process, drawn on first use.
const SipKey& ProcessHashKey() noexcept;

std::size_t KeyedHashBytes(const void* data, std::size_t size) noexcept;
std::size_t KeyedHashNumber(std::uint64_t value) noexcept;

// One hash from two, for a key of several parts.
inline std::size_t KeyedHashCombine(std::size_t first, std::size_t second) noexcept {
    const std::uint64_t parts[] = {first, second};
    return KeyedHashBytes(parts, sizeof parts);
}

// The hash of a table's key. A key type without one doesn't compile as a table's key, so that a new table
// can't fall back to the standard hash unnoticed.
template <class Key>
struct KeyedHash;

template <class Key>
requires std::is_integral_v<Key> || std::is_enum_v<Key>
struct KeyedHash<Key> {
    std::size_t operator()(Key key) const noexcept {
        if constexpr (std::is_enum_v<Key>) {
            return KeyedHashNumber(static_cast<std::uint64_t>(static_cast<std::underlying_type_t<Key>>(key)));
        } else {
            return KeyedHashNumber(static_cast<std::uint64_t>(key));
        }
    }
};

template <class Key>
requires std::is_floating_point_v<Key>
struct KeyedHash<Key> {
    std::size_t operator()(Key key) const noexcept {
        // Equal keys hash alike: both zeros are one key.
        const double value = key == Key{0} ? 0.0 : static_cast<double>(key);
        return KeyedHashNumber(std::bit_cast<std::uint64_t>(value));
    }
};

// Addresses are the library's own, never a file's, so the standard hash serves them.
template <class Pointee>
struct KeyedHash<Pointee*> : std::hash<Pointee*> {};

// Any text, looked up by any other: a table keyed by a string may be asked with a view.
struct KeyedTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return KeyedHashBytes(text.data(), text.size());
    }
};

template <class Traits, class Allocator>
struct KeyedHash<std::basic_string<char, Traits, Allocator>> : KeyedTextHash {};

template <class Traits, class Allocator>
struct KeyedHash<std::basic_string<char16_t, Traits, Allocator>> {
    std::size_t operator()(std::u16string_view text) const noexcept {
        return KeyedHashBytes(text.data(), text.size() * sizeof(char16_t));
    }
};

template <>
struct KeyedHash<std::string_view> : KeyedTextHash {};

template <class First, class Second>
struct KeyedHash<std::pair<First, Second>> {
    std::size_t operator()(const std::pair<First, Second>& key) const noexcept {
        return KeyedHashCombine(KeyedHash<First>()(key.first), KeyedHash<Second>()(key.second));
    }
};

}  // namespace zntkit
