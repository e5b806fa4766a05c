#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace znthost {

// The version of the FBX file that begins with `head`, where it is one that the library doesn't read and the
// first bytes show it as the library takes it: from the version field of the header extension, or, in a file
// without one, from the header. None otherwise: where the library would refuse the file for another reason
// first, where the file goes on past `head` before they show it (`whole` tells that it doesn't), and where
// they show it in a form that the library may read otherwise.
std::optional<int> FindUnreadFbxVersion(std::string_view head, bool whole);

// Whether the file that begins with `head` is binary as the library takes it: the signature in any letter
// case, then a zero byte.
bool HasFbxBinarySignature(std::string_view head);

// As "8.0.0".
std::string FormatFbxVersion(int version);

}  // namespace znthost
