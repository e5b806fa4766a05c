/*
 * Keeps a stream in memory: writes append at the end, while reads go on from a position of their
 * own.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "toolkit/object/content.h"

namespace zntkit {

// Reads back what was written to it.
struct MemoryStream : KFbxStream {
    std::size_t Write(const void* source, std::size_t count) override {
        bytes.insert(bytes.end(), static_cast<const char*>(source), static_cast<const char*>(source) + count);
        return count;
    }
    std::size_t Read(void* destination, std::size_t count) override {
        // At the end this gives 0. The position must not pass the size, or the unsigned difference
        // would wrap.
        count = std::min(count, bytes.size() - position);
        std::copy_n(bytes.data() + position, count, static_cast<char*>(destination));
        position += count;
        return count;
    }

    std::vector<char> bytes;
    std::size_t position = 0;
};

}  // namespace zntkit
