// Watches the requests that the loaded library's own code makes of the host's heap: this program defines and
// exports the C allocator's functions, which it passes on to the C library's (or the sanitizer's), and every
// form of operator new, so that the library's calls of either come here first. The library's own operators
// serve it, so a call of this program's is one that the module let through to its host. Requests from other
// modules are passed on uncounted, libxml2's, libtiff's and zlib's among them, which keep the C library's
// heap.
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
