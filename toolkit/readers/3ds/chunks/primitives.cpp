/*
 * Builds the typed reads on FtkReadBytes, which takes bytes from the current file and turns a
 * short read into a pushed error. The compounds chain FtkReadNumber field by field. The functions
 * that return a value give no other sign of failure than the error in the context.
 */
#include "toolkit/readers/3ds/chunks/primitives.h"

namespace zntkit {
namespace {

// The fold runs from left to right and stops at the first failure, so the arguments must stand in
// file order.
template <class... Numbers>
bool ReadNumbers(FtkContext& context, Numbers&... numbers) {
    return (FtkReadNumber(context, numbers) && ...);
}

template <class Number>
Number ReadOrZero(FtkContext& context) {
    Number number = 0;
    FtkReadNumber(context, number);
    return number;
}

}  // namespace

bool FtkReadBytes(FtkContext& context, std::span<std::byte> bytes) {
    FtkFile* file = FtkCurrentFile(context);
    return (file && file->Read(bytes)) || FtkPushError(context, FtkError::ERR_READING_FILE);
}

std::uint8_t FtkReadByte(FtkContext& context) {
    return ReadOrZero<std::uint8_t>(context);
}

std::uint16_t FtkReadWord(FtkContext& context) {
    return ReadOrZero<std::uint16_t>(context);
}

std::uint32_t FtkReadDword(FtkContext& context) {
    return ReadOrZero<std::uint32_t>(context);
}

float FtkReadFloat(FtkContext& context) {
    return ReadOrZero<float>(context);
}

std::string FtkReadString(FtkContext& context, std::size_t size) {
    std::string text;
    for (std::size_t left = size; left > 0; --left) {
        const auto character = static_cast<char>(FtkReadByte(context));
        // A failed read gives 0 as well and ends the loop here, so it isn't repeated for the
        // remaining bytes.
        if (character == '\0') break;
        if (left > 1) {
            text += character;
        } else {
            // The last byte has to be the terminator: with a size of 3, "ab" and a 0 are fine,
            // while "abc" gives "ab" and an error.
            FtkPushError(context, FtkError::ERR_READING_FILE);
        }
    }
    return text;
}

std::string FtkReadFixedString(FtkContext& context, std::size_t size) {
    std::string text = FtkReadString(context, size);
    // Skips the rest of the field, with the terminator counted as taken: "abc" in 10 bytes leaves
    // 6 to read.
    for (std::size_t taken = text.size() + 1; taken < size && !FtkErrorPending(context); ++taken)
        FtkReadByte(context);
    return text;
}

FtkPoint FtkReadPoint(FtkContext& context) {
    FtkPoint point{};
    ReadNumbers(context, point[0], point[1], point[2]);
    return point;
}

FtkTexVert FtkReadTexVert(FtkContext& context) {
    FtkTexVert uv{};
    ReadNumbers(context, uv[0], uv[1]);
    return uv;
}

FtkFace FtkReadFace(FtkContext& context) {
    FtkFace face;
    ReadNumbers(context, face.vertices[0], face.vertices[1], face.vertices[2], face.flags);
    return face;
}

FtkTrackHeader FtkReadTrackHeader(FtkContext& context) {
    FtkTrackHeader header;
    ReadNumbers(context, header.flags, header.reserved[0], header.reserved[1], header.key_count);
    return header;
}

FtkKey FtkReadKeyHeader(FtkContext& context) {
    FtkKey key;
    if (!ReadNumbers(context, key.frame, key.flags)) return key;
    unsigned present = key.flags;
    // The lowest five flag bits tell, in this order, which parameters follow: flags of 5 read
    // tension and bias, and the others keep their defaults.
    for (float* parameter : {&key.tension, &key.continuity, &key.bias, &key.ease_to, &key.ease_from}) {
        if ((present & 1) && !FtkReadNumber(context, *parameter)) break;
        present >>= 1;
    }
    return key;
}

}  // namespace zntkit
