// Little-endian values from the position of the current file. A short read pushes ERR_READING_FILE. A number
// is then 0, and a compound keeps the defaults of the parts that weren't read.
#pragma once

#include <bit>
#include <span>
#include <string>

#include "toolkit/io/file/byte_order.h"
#include "toolkit/readers/3ds/chunks/chunk_data.h"
#include "toolkit/readers/3ds/chunks/context.h"

namespace zntkit {

bool FtkReadBytes(FtkContext& context, std::span<std::byte> bytes);

// Leaves the number alone on failure.
template <class Number>
bool FtkReadNumber(FtkContext& context, Number& number) {
    std::array<std::byte, sizeof(Number)> bytes;
    if (!FtkReadBytes(context, bytes)) return false;
    number = LoadNumber<Number>(bytes.data(), std::endian::little);
    return true;
}

std::uint8_t FtkReadByte(FtkContext& context);
std::uint16_t FtkReadWord(FtkContext& context);
std::uint32_t FtkReadDword(FtkContext& context);
float FtkReadFloat(FtkContext& context);

// A text whose terminator must come within `size` bytes. A size of 0 reads nothing.
std::string FtkReadString(FtkContext& context, std::size_t size);
// The same in a field that takes all `size` bytes.
std::string FtkReadFixedString(FtkContext& context, std::size_t size);

// Both count the characters rather than the bytes.
inline std::string FtkReadNewString(FtkContext& context, std::size_t length) {
    return FtkReadString(context, length + 1);
}
inline std::string FtkReadNewFixedString(FtkContext& context, std::size_t length) {
    return FtkReadFixedString(context, length + 1);
}

FtkPoint FtkReadPoint(FtkContext& context);
FtkTexVert FtkReadTexVert(FtkContext& context);
FtkFace FtkReadFace(FtkContext& context);
FtkTrackHeader FtkReadTrackHeader(FtkContext& context);
FtkKey FtkReadKeyHeader(FtkContext& context);

}  // namespace zntkit
