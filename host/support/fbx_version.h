#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace znthost {

// The version of the FBX file that begins with `head`, where it is one that the library doesn't read and the
// first bytes show it as the library takes it: from the version field of the header extension, or, in a file
// without one, from the header. None otherwise, and where the file goes on past `head` before they show it;
// `whole` tells that it doesn't.
std::optional<int> FindUnreadFbxVersion(std::string_view head, bool whole);

// As "8.0.0".
std::string FormatFbxVersion(int version);

}  // namespace znthost
