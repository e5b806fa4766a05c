// For the count of blocks in use that tests watch (platform/memory.h).
#pragma once

#include <cstddef>

namespace zntkit::platform {

// While one lives, the blocks made are the process's for good, as those of a table that is built once and
// read ever after, and leave the count of blocks in use as it stood. Exact while one thread allocates, as in
// a test.
class LastingBlocks {
public:
    LastingBlocks() noexcept;
    LastingBlocks(const LastingBlocks&) = delete;
    LastingBlocks& operator=(const LastingBlocks&) = delete;
    ~LastingBlocks();

private:
    std::size_t before_;
};

}  // namespace zntkit::platform
