#include "toolkit/core/keyed_hash.h"

#include <span>

#include "platform/system.h"

namespace zntkit {
namespace {

std::uint64_t LoadLittleEndian(const unsigned char* bytes, std::size_t count) noexcept {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    explicit SipState(const SipKey& key) noexcept
        : v0(key.k0 ^ 0x736f6d6570736575),
          v1(key.k1 ^ 0x646f72616e646f6d),
          v2(key.k0 ^ 0x6c7967656e657261),
          v3(key.k1 ^ 0x7465646279746573) {}

    void Round() noexcept {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    template <int kRounds>
    void Absorb(std::uint64_t word) noexcept {
        v3 ^= word;
        for (int round = 0; round < kRounds; ++round)
            Round();
        v0 ^= word;
    }

    template <int kRounds>
    std::uint64_t Finish() noexcept {
        v2 ^= 0xff;
        for (int round = 0; round < kRounds; ++round)
            Round();
        return v0 ^ v1 ^ v2 ^ v3;
    }
};

// ASCII's capital letters in each byte of the word made small, all eight at once: a byte below 0x80 whose
// low seven bits lie in 'A'..'Z' gains 0x20.
std::uint64_t LowerAsciiWord(std::uint64_t word) noexcept {
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    const std::uint64_t low_bits = word & 0x7f * kEachByte;
    const std::uint64_t above_z = low_bits + (0x7f - 'Z') * kEachByte;
    const std::uint64_t from_a = low_bits + (0x80 - 'A') * kEachByte;
    const std::uint64_t capital = ~word & (from_a ^ above_z) & 0x80 * kEachByte;
    return word | capital >> 2;
}

struct AsIs {
    std::uint64_t operator()(std::uint64_t word) const noexcept { return word; }
};

struct LowerAscii {
    std::uint64_t operator()(std::uint64_t word) const noexcept { return LowerAsciiWord(word); }
};

// SipHash of the message with `head` words before it, each word of the message changed by `change`.
template <int kCompressionRounds, int kFinalizationRounds, class Change>
std::uint64_t Digest(const SipKey& key, std::span<const std::uint64_t> head, const void* message,
                     std::size_t size, Change change) noexcept {
    SipState state(key);
    for (const std::uint64_t word : head)
        state.Absorb<kCompressionRounds>(word);
    const auto* bytes = static_cast<const unsigned char*>(message);
    const std::size_t whole = size - size % 8;
    for (std::size_t offset = 0; offset < whole; offset += 8) {
        state.Absorb<kCompressionRounds>(change(LoadLittleEndian(bytes + offset, 8)));
    }
    const std::size_t length = size + 8 * head.size();
    const std::uint64_t last =
        change(LoadLittleEndian(bytes + whole, size % 8)) | std::uint64_t{length & 0xff} << 56;
    state.Absorb<kCompressionRounds>(last);
    return state.Finish<kFinalizationRounds>();
}

SipKey DrawKey() noexcept {
    SipKey key;
    if (platform::FillRandom(&key, sizeof key)) return key;
    // Only where the system has no random source: what differs between processes and runs, mixed.
    const std::uint64_t parts[] = {static_cast<std::uint64_t>(platform::SystemTime()),
                                   platform::CurrentProcessId(), reinterpret_cast<std::uintptr_t>(&key)};
    key.k0 = SipHash<2, 4>(SipKey{}, parts, sizeof parts);
    key.k1 = SipHash<2, 4>(SipKey{key.k0, ~key.k0}, parts, sizeof parts);
    return key;
}

// SipHash-1-3 under the process's key, as the tables use it.
template <class Change>
std::uint64_t KeyedDigest(std::span<const std::uint64_t> head, const void* message, std::size_t size,
                          Change change) noexcept {
    return Digest<1, 3>(ProcessHashKey(), head, message, size, change);
}

}  // namespace

template <int kCompressionRounds, int kFinalizationRounds>
std::uint64_t SipHash(const SipKey& key, const void* message, std::size_t size) noexcept {
    return Digest<kCompressionRounds, kFinalizationRounds>(key, {}, message, size, AsIs());
}

template std::uint64_t SipHash<1, 3>(const SipKey&, const void*, std::size_t) noexcept;
template std::uint64_t SipHash<2, 4>(const SipKey&, const void*, std::size_t) noexcept;

const SipKey& ProcessHashKey() noexcept {
    static const SipKey key = DrawKey();
    return key;
}

std::size_t KeyedHashBytes(const void* data, std::size_t size) noexcept {
    return static_cast<std::size_t>(KeyedDigest({}, data, size, AsIs()));
}

std::size_t KeyedHashNumber(std::uint64_t value) noexcept {
    const std::uint64_t head[] = {value};
    return static_cast<std::size_t>(KeyedDigest(head, nullptr, 0, AsIs()));
}

std::size_t KeyedHashNumberAndBytes(std::uint64_t number, const void* data, std::size_t size) noexcept {
    const std::uint64_t head[] = {number};
    return static_cast<std::size_t>(KeyedDigest(head, data, size, AsIs()));
}

std::size_t KeyedHashLowerAscii(std::string_view text) noexcept {
    return static_cast<std::size_t>(KeyedDigest({}, text.data(), text.size(), LowerAscii()));
}

}  // namespace zntkit
