// Names follow the paper that defines the cipher: Schneier et al., "Twofish: A 128-Bit Block Cipher",
// section 4.
#include "toolkit/io/file/streams/twofish.h"

#include "toolkit/io/file/byte_order.h"

namespace zntkit {
namespace {

constexpr int kRounds = 16;
constexpr int kInputWhitening = 0;
constexpr int kOutputWhitening = 4;
constexpr int kRoundSubkeys = 8;
constexpr std::uint32_t kRho = 0x0101'0101;

constexpr unsigned kMdsPolynomial = 0x169;
constexpr std::uint8_t kMds[4][4] = {
    {0x01, 0xEF, 0x5B, 0x5B}, {0x5B, 0xEF, 0xEF, 0x01}, {0xEF, 0x5B, 0x01, 0xEF}, {0xEF, 0x01, 0xEF, 0x5B}};

constexpr unsigned kRsPolynomial = 0x14D;
constexpr std::uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                                    {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                                    {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                                    {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

// The four 4-bit tables t0 to t3 of q0 and of q1, entry 0 in the leading digit.
constexpr std::uint64_t kNibbleTables[2][4] = {
    {0x817D6F320B59ECA4, 0xECB81235F4A6709D, 0xBA5E6D90C8F32471, 0xD7F4126E9B3085CA},
    {0x28BDF76E31940AC5, 0x1E2B4C376DA5F908, 0x4C75169A0ED82B3F, 0xB951C3DE647F208A}};

// Which of q0 and q1 each byte of a word passes through at the three stages of h.
constexpr int kStages[4][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}};

// Splits the byte into nibbles, mixes and substitutes them twice, then joins them in swapped
// order. Q(0, 0) looks up 8 and E in the first pass, 9 and A in the second, and returns 0xA9.
constexpr unsigned Q(int which, unsigned byte) {
    unsigned a = byte >> 4;
    unsigned b = byte & 15;
    for (int table = 0; table < 4; table += 2) {
        const unsigned mixed_a = a ^ b;
        // The inner shifts rotate b by one within four bits. Bits pushed above the nibble are
        // dropped by the mask, without which the table shift below would be wrong.
        const unsigned mixed_b = (a ^ (b >> 1 | b << 3) ^ a << 3) & 15;
        a = kNibbleTables[which][table] >> (60 - 4 * mixed_a) & 15;
        b = kNibbleTables[which][table + 1] >> (60 - 4 * mixed_b) & 15;
    }
    return b << 4 | a;
}

// Multiplies in GF(2^8) by shift and xor. The polynomial includes bit 8, so each reduction brings
// a back under 256, which the input must be too: 0x80 times 2 under 0x169 becomes 0x100 ^ 0x169 =
// 0x69.
constexpr std::uint32_t FieldProduct(unsigned a, unsigned b, unsigned polynomial) {
    unsigned product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= a;
        a = a & 0x80 ? a << 1 ^ polynomial : a << 1;
    }
    return product;
}

constexpr unsigned ByteOf(std::uint32_t word, int index) {
    return word >> 8 * index & 0xFF;
}

// What one byte of the input adds to h(X, (L0, L1)).
std::uint32_t HColumn(int column, unsigned byte, std::uint32_t l0, std::uint32_t l1) {
    // The byte of l1 enters before that of l0, so the two arguments aren't interchangeable.
    byte = Q(kStages[column][0], byte) ^ ByteOf(l1, column);
    byte = Q(kStages[column][1], byte) ^ ByteOf(l0, column);
    byte = Q(kStages[column][2], byte);
    std::uint32_t word = 0;
    for (int row = 0; row < 4; ++row) {
        word |= FieldProduct(kMds[row][column], byte, kMdsPolynomial) << 8 * row;
    }
    return word;
}

std::uint32_t H(std::uint32_t x, std::uint32_t l0, std::uint32_t l1) {
    std::uint32_t word = 0;
    for (int column = 0; column < 4; ++column) {
        // Each column depends on a single byte of x. That independence is what lets the
        // constructor tabulate the columns separately.
        word ^= HColumn(column, ByteOf(x, column), l0, l1);
    }
    return word;
}

// Condenses half of the key into one word, with the result of matrix row n in byte n. Reads
// exactly eight bytes.
std::uint32_t ReedSolomon(const std::uint8_t* eight_bytes) {
    std::uint32_t word = 0;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            word ^= FieldProduct(kRs[row][column], eight_bytes[column], kRsPolynomial) << 8 * row;
        }
    }
    return word;
}

std::array<std::uint32_t, 4> LoadWords(const void* block) {
    std::array<std::uint32_t, 4> words;
    for (int i = 0; i < 4; ++i) {
        words[i] = LoadNumber<std::uint32_t>(static_cast<const char*>(block) + 4 * i, std::endian::little);
    }
    return words;
}

void StoreWords(const std::array<std::uint32_t, 4>& words, void* block) {
    for (int i = 0; i < 4; ++i) {
        std::memcpy(static_cast<char*>(block) + 4 * i, StoreNumber(words[i], std::endian::little).data(), 4);
    }
}

}  // namespace

Twofish::Twofish(const Key& key) {
    const Words m = LoadWords(key.data());
    for (std::uint32_t i = 0; i < subkeys_.size(); i += 2) {
        // Multiplying by kRho repeats i in all four bytes: 2 becomes 0x02020202. The largest
        // index, 39, causes no carry between bytes. Even key words feed a and odd ones feed b.
        const std::uint32_t a = H(i * kRho, m[0], m[2]);
        const std::uint32_t b = std::rotl(H((i + 1) * kRho, m[1], m[3]), 8);
        subkeys_[i] = a + b;
        // Sums wrap modulo 2^32, as the cipher requires, so these must stay unsigned 32-bit.
        subkeys_[i + 1] = std::rotl(a + 2 * b, 9);
    }
    const std::uint32_t s0 = ReedSolomon(&key[0]);
    const std::uint32_t s1 = ReedSolomon(&key[8]);
    for (int column = 0; column < 4; ++column) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            // The word from the second key half goes in as l0, the reverse of key order. Filling
            // 1024 entries here reduces each later G to four lookups.
            boxes_[column][byte] = HColumn(column, byte, s1, s0);
        }
    }
}

// Gives the same result as H(word, s1, s0) with the constructor's two words.
inline std::uint32_t Twofish::G(std::uint32_t word) const {
    return boxes_[0][ByteOf(word, 0)] ^ boxes_[1][ByteOf(word, 1)] ^ boxes_[2][ByteOf(word, 2)] ^
           boxes_[3][ByteOf(word, 3)];
}

inline std::array<std::uint32_t, 2> Twofish::F(std::uint32_t first, std::uint32_t second, int round) const {
    const std::uint32_t t0 = G(first);
    const std::uint32_t t1 = G(std::rotl(second, 8));
    // Round 0 uses subkeys 8 and 9, round 15 uses 38 and 39, which exhausts the array of 40.
    return {t0 + t1 + subkeys_[kRoundSubkeys + 2 * round],
            t0 + 2 * t1 + subkeys_[kRoundSubkeys + 2 * round + 1]};
}

// Being an xor, it is its own inverse, so both directions share it and only exchange the two
// subkey groups.
inline void Twofish::Whiten(Words& words, int first_subkey) const {
    for (int i = 0; i < 4; ++i) {
        words[i] ^= subkeys_[first_subkey + i];
    }
}

void Twofish::Encipher(void* block) const {
    Words r = LoadWords(block);
    Whiten(r, kInputWhitening);
    for (int round = 0; round < kRounds; ++round) {
        const auto [f0, f1] = F(r[0], r[1], round);
        // The untouched pair moves to the back, where the next round will change it. The right
        // side is built completely from the old words before the assignment.
        r = {std::rotr(r[2] ^ f0, 1), std::rotl(r[3], 1) ^ f1, r[0], r[1]};
    }
    // Cancels the exchange made by the last round, so that Decipher can run the same loop
    // structure on the result.
    r = {r[2], r[3], r[0], r[1]};
    Whiten(r, kOutputWhitening);
    StoreWords(r, block);
}

void Twofish::Decipher(void* block) const {
    Words r = LoadWords(block);
    Whiten(r, kOutputWhitening);
    for (int round = kRounds - 1; round >= 0; --round) {
        const auto [f0, f1] = F(r[0], r[1], round);
        // Reverses one round without inverting F: the pair fed to F is the one that enciphering
        // left unchanged, so f0 and f1 come out the same. The rotations run the other way and swap
        // order with the xor.
        r = {std::rotl(r[2], 1) ^ f0, std::rotr(r[3] ^ f1, 1), r[0], r[1]};
    }
    r = {r[2], r[3], r[0], r[1]};
    Whiten(r, kInputWhitening);
    StoreWords(r, block);
}

}  // namespace zntkit
