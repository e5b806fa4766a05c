#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace znthost {

// What the start of an FBX file, `head`, shows of its version as the library takes it: from the version field
// of the header extension, or, in a file without one, from the header.
struct FbxVersionSearch {
    // Where it is one that the library doesn't read. None where the library would refuse the file for another
    // reason first, and where the bytes show it in a form that the library may read otherwise.
    std::optional<int> unread;
    // Whether the file goes on past `head` before the bytes show it, so that more of the file may tell.
    bool read_further = false;
};

// `whole` tells that the file ends with `head`.
FbxVersionSearch FindUnreadFbxVersion(std::string_view head, bool whole);

// Whether the file that begins with `head` has the first line of an ascii file as the library reads it.
bool HasFbxAsciiHeader(std::string_view head);

// Whether the file that begins with `head` is binary as the library takes it: the signature in any letter
// case, then a zero byte.
bool HasFbxBinarySignature(std::string_view head);

// As "8.0.0".
std::string FormatFbxVersion(int version);

}  // namespace znthost
