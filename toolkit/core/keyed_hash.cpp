/*
 * Turns bytes and numbers into table hashes with SipHash. A message is absorbed as 64-bit words
 * into a four-word state and then finalized. The hashes for tables go through KeyedHashBytes,
 * which takes its key from ProcessHashKey, so they hold only within one process and mustn't be
 * stored or compared between runs.
 */
#include "toolkit/core/keyed_hash.h"

#include "platform/system.h"

namespace zntkit {
namespace {

// Takes at most 8 bytes, since a larger count would shift past the word. The bytes 01 02 give
// 0x0201, and a count of 0 gives 0 without reading.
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

SipKey DrawKey() noexcept {
    SipKey key;
    if (platform::FillRandom(&key, sizeof key)) return key;
    // Only where the system has no random source: what differs between processes and runs, mixed.
    const std::uint64_t parts[] = {static_cast<std::uint64_t>(platform::SystemTime()),
                                   platform::CurrentProcessId(), reinterpret_cast<std::uintptr_t>(&key)};
    key.k0 = SipHash<2, 4>(SipKey{}, parts, sizeof parts);
    // The first half keys the second, so the two differ although both hash the same parts.
    key.k1 = SipHash<2, 4>(SipKey{key.k0, ~key.k0}, parts, sizeof parts);
    return key;
}

}  // namespace

template <int kCompressionRounds, int kFinalizationRounds>
std::uint64_t SipHash(const SipKey& key, const void* message, std::size_t size) noexcept {
    SipState state(key);
    const auto* bytes = static_cast<const unsigned char*>(message);
    const std::size_t whole = size - size % 8;
    for (std::size_t offset = 0; offset < whole; offset += 8) {
        state.Absorb<kCompressionRounds>(LoadLittleEndian(bytes + offset, 8));
    }
    // Absorbed even when no bytes are left over. The tail has at most 7 bytes, so the top byte is
    // free for the size modulo 256: 13 bytes make one whole word, then 5 bytes with 13 above them.
    // Messages that differ only in trailing zeros thus end in different words.
    const std::uint64_t last = LoadLittleEndian(bytes + whole, size % 8) | std::uint64_t{size & 0xff} << 56;
    state.Absorb<kCompressionRounds>(last);
    return state.Finish<kFinalizationRounds>();
}

template std::uint64_t SipHash<1, 3>(const SipKey&, const void*, std::size_t) noexcept;
template std::uint64_t SipHash<2, 4>(const SipKey&, const void*, std::size_t) noexcept;

const SipKey& ProcessHashKey() noexcept {
    // Initialized once even when several threads come first together. A key that changed later
    // would lose the entries already in tables.
    static const SipKey key = DrawKey();
    return key;
}

std::size_t KeyedHashBytes(const void* data, std::size_t size) noexcept {
    return static_cast<std::size_t>(SipHash<1, 3>(ProcessHashKey(), data, size));
}

std::size_t KeyedHashNumber(std::uint64_t value) noexcept {
    // Laid out low byte first, so the word absorbed is the value itself on any machine.
    unsigned char bytes[sizeof value];
    for (std::size_t i = 0; i < sizeof value; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    return KeyedHashBytes(bytes, sizeof bytes);
}

}  // namespace zntkit
