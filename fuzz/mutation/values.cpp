/*
 * Supplies the raw material for changes: bytes altered by libFuzzer, and numbers picked from two
 * tables. The numbers are kept as text, which PickNumber returns as it is and PickInteger and
 * PickReal convert to bytes. One table thus serves text and binary formats, though a conversion
 * may turn an entry into another value.
 */
#include <cstdint>
#include <cstdlib>

#include "fuzz/mutation/syntax.h"

// libFuzzer defines this, so a program that uses MutateBytes has to be linked with it.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

namespace zntkit::fuzz {
namespace {

constexpr std::size_t kMaxGrowth = 64;

constexpr std::string_view kSmallNumbers[] = {"-2", "-1", "0", "1", "2", "3", "4",
                                              "5",  "6",  "7", "8", "9", "16"};
// Entries must be string literals, viewed whole, because the conversions below read up to the
// terminating zero.
constexpr std::string_view kExtremeNumbers[] = {"90",
                                                "100",
                                                "180",
                                                "255",
                                                "1000",
                                                "4096",
                                                "32767",
                                                "65535",
                                                "65536",
                                                "1000000",
                                                "715827883",
                                                "1073741824",
                                                "2147483646",
                                                "2147483647",
                                                "-2147483647",
                                                "-2147483648",
                                                "4294967295",
                                                "46186158000",
                                                "4618615800000000",
                                                "9223372036854775807",
                                                "-9223372036854775808",
                                                "0.5",
                                                "-0.5",
                                                "1e-7",
                                                "1e-40",
                                                "1e-320",
                                                "1e10",
                                                "3e38",
                                                "-3e38",
                                                "1e308",
                                                "-1e308",
                                                "inf",
                                                "-inf",
                                                "nan"};

template <class Number>
std::string BytesOf(Number number, std::size_t size = sizeof(Number)) {
    // Takes the first bytes in memory, which on a little-endian machine are the low ones. The size
    // must not exceed that of Number.
    return {reinterpret_cast<const char*>(&number), size};
}

}  // namespace

void MutateBytes(std::string& bytes) {
    const std::size_t size = bytes.size();
    // libFuzzer writes in place, so the room to grow has to exist first: 10 bytes get a capacity
    // of 74. It is told the old size, so the added zeros don't count as content, and the second
    // resize cuts the string to the size it returns.
    bytes.resize(size + kMaxGrowth);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), size, bytes.size()));
}

std::string_view PickNumber(Dice& dice) {
    // Both tables get half of the rolls, so a single small number comes up more often than a
    // single extreme one.
    return dice.OneIn(2) ? dice.Pick(kSmallNumbers) : dice.Pick(kExtremeNumbers);
}

std::string PickInteger(std::size_t size, Dice& dice) {
    // Parsing stops at the first character that is no digit, so "1e10" gives 1 and "nan" gives 0.
    // Higher bytes are cut off: 65536 in two bytes is 0, and 4294967295 in four is all ones.
    return BytesOf(std::strtoll(PickNumber(dice).data(), nullptr, 10), size);
}

std::string PickReal(std::size_t size, Dice& dice) {
    const char* const text = PickNumber(dice).data();
    // Any size but that of float yields the eight bytes of a double. The type decides what an
    // entry becomes: 1e308 is infinite as a float but finite as a double.
    return size == sizeof(float) ? BytesOf(std::strtof(text, nullptr)) : BytesOf(std::strtod(text, nullptr));
}

}  // namespace zntkit::fuzz
