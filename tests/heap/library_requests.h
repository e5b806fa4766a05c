// Watches the requests that the loaded library's own code makes of the host's heap through operator new,
// where the standard containers' requests go, directly or through the C++ library's code: this program
// defines every form of it and exports them, so that the library's calls come here before they reach the C++
// library's (or the sanitizer's), and from there the C allocator. Requests from other modules are passed on
// uncounted, and libxml2 asks the C allocator directly, which is left as it is: a sanitizer's own malloc
// can't be stood in front of from a program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zntkit::test {

// While one lives, the sizes of the library's requests of at least `least` bytes are kept.
class LibraryRequests {
public:
    LibraryRequests(const std::string& library_path, std::size_t least);
    ~LibraryRequests();
    LibraryRequests(const LibraryRequests&) = delete;
    LibraryRequests& operator=(const LibraryRequests&) = delete;

    std::vector<std::size_t> TakeSizes();
};

}  // namespace zntkit::test
