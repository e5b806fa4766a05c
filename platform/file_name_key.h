#pragma once

#include <string>
#include <string_view>

namespace zntkit::platform {

// A UTF-8 path as the file system compares it: two paths that it takes for one file have the same key. On
// Windows each component loses the dots and spaces that end it and is upper-cased as the system folds case;
// elsewhere the path is its own key.
std::string FileNameKey(std::string_view path);

// A UTF-8 file name, without a folder, as the file system stores the name of a file that it creates under it:
// on Windows without the dots and spaces that end it ("." and ".." aside), elsewhere as it is.
std::string StoredFileName(std::string_view name);

// Whether Windows takes a UTF-8 file name, without a folder, for a device's wherever it stands: CON, PRN,
// AUX, NUL, CONIN$, CONOUT$, and COM and LPT with a digit, ¹, ² or ³, in any case of ASCII, with any
// extension and with spaces before it. The rule holds on every system, so that a name that one system stores
// keeps its meaning on another.
bool IsDeviceName(std::string_view name);

}  // namespace zntkit::platform
