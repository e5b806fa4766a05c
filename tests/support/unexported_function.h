#pragma once

#include <string>
#include <string_view>

namespace zntkit::test {

#ifdef _WIN32
// The address of a function that the loaded library at `path` holds but doesn't export, where the symbol
// table of its file places it; null where the file names no such function.
void* FindUnexportedFunction(const std::string& path, std::string_view name);
#endif

}  // namespace zntkit::test
