// For the count of blocks in use that tests watch (platform/memory.h).
#pragma once

#include <cstddef>

namespace zntkit::platform {

// While one lives, the blocks that its thread makes are the process's for good, as those of a table that is
// built once and read ever after, and leave the count of blocks in use as it stood; those of other threads
// count meanwhile as ever. One may live within another of its thread. Where more threads keep blocks at once
// than the count has places for, the blocks of the last stay counted, which a test then sees.
class LastingBlocks {
public:
    LastingBlocks() noexcept;
    LastingBlocks(const LastingBlocks&) = delete;
    LastingBlocks& operator=(const LastingBlocks&) = delete;
    ~LastingBlocks();

private:
    int place_;
};

}  // namespace zntkit::platform
