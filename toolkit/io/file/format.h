// The fixed texts, sizes and codes of FBX files.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/model_file.h"

namespace zntkit::fbx {

// A binary file starts with this and a zero byte, a filler byte, the byte order and the version.
inline constexpr std::string_view kBinarySignature = "Zadidir FBX Binary  ";
inline constexpr char kBinaryHeaderFiller = 0x1A;
inline constexpr std::size_t kByteOrderOffset = 22;
inline constexpr std::size_t kVersionOffset = 23;
inline constexpr std::size_t kBinaryHeaderSize = 27;

// An ascii file's first line, which gives its version, is read into this many bytes with the end of the text.
inline constexpr std::size_t kFirstLineSize = 64;

// The product whose own version numbers the first line of the oldest ascii files gives.
inline constexpr std::string_view kLegacyProductWord = "Zovuvoz";

inline constexpr std::string_view kHeaderExtensionField = "FBXHeaderExtension";
inline constexpr std::string_view kVersionField = "FBXVersion";
inline constexpr std::string_view kEncryptionTypeField = "EncryptionType";
inline constexpr std::string_view kFileIdField = "FileId";
inline constexpr std::string_view kCreationTimeField = "CreationTime";
inline constexpr std::string_view kPasswordField = "NodeId";

// End offset, value count, length of the values and length of the name. All zero, they end a list of records.
inline constexpr std::size_t kRecordHeaderSize = 13;
// Element count, encoding and length of the data.
inline constexpr std::size_t kArrayHeaderSize = 12;
inline constexpr char kRawArray = 0;
inline constexpr char kCompressedArray = 1;

// The type codes of values.
inline constexpr char kChar = 'C';
inline constexpr char kInt = 'I';
inline constexpr char kInt64 = 'L';
inline constexpr char kFloat = 'F';
inline constexpr char kDouble = 'D';
inline constexpr char kString = 'S';
inline constexpr char kRaw = 'R';
inline constexpr char kBoolArray = 'b';
inline constexpr char kByteArray = 'c';
inline constexpr char kIntArray = 'i';
inline constexpr char kInt64Array = 'l';
inline constexpr char kFloatArray = 'f';
inline constexpr char kDoubleArray = 'd';
inline constexpr char kAsciiArray = 'a';

// Of a number or of an array's element; 0 for any other code.
constexpr std::size_t ElementSize(char type) {
    switch (type) {
        case kChar:
        case kBoolArray:
        case kByteArray: return 1;
        case kInt:
        case kFloat:
        case kIntArray:
        case kFloatArray: return 4;
        case kInt64:
        case kDouble:
        case kInt64Array:
        case kDoubleArray: return 8;
        default: return 0;
    }
}

// Beside a file, the folders of its extracted media and of its other data: its path with these extensions.
inline constexpr char kMediaFolderExtension[] = ".fbm";
inline constexpr const char* kDataFolderExtension = platform::kFbxDataFolderExtension;

// Binary files store "Class::name" as the name, this separator and the class.
inline constexpr std::string_view kStoredClassSeparator{"\0\1", 2};
inline constexpr std::string_view kClassSeparator = "::";

struct Escape {
    char character;
    std::string_view entity;
};
inline constexpr Escape kAsciiEscapes[] = {{'"', "&quot;"}, {'\n', "&lf;"}, {'\r', "&cr;"}};

// A section's footer: its code, zeros up to the next aligned offset, the section block and the magic.
inline constexpr std::size_t kFooterAlignment = 16;
inline constexpr std::size_t kSectionBlockSize = 128;
inline constexpr std::string_view kFooterMagic =
    "\xF8\x5A\x8C\x6A\xDE\xF5\xD9\x7E\xEC\xE9\x0C\xE3\x75\x8F\x29\x0B";

// The block between the header extension and the enciphered rest of a file, and where it keeps the key.
inline constexpr std::size_t kKeyBlockSize = 160;
inline constexpr std::size_t kKeyOffset = 38;

// Sections older than this store times as seconds rather than ticks.
inline constexpr int kFirstVersionWithTicks = 2001;

}  // namespace zntkit::fbx
