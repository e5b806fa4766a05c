#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/pointcache/iff/flib_write.h"

namespace zntkit {

// The writing operations on a file that belongs to someone else.
class awFlibWrapper {
public:
    virtual ~awFlibWrapper() = default;

    FlibCode beginChunk(FlibFile* file, awIffId tag, std::uint32_t size) {
        return FlibBeginChunk(file, tag, size);
    }
    FlibCode endChunk(FlibFile* file) { return FlibFinishChunk(file); }
    FlibCode writeChunk(FlibFile* file, awIffId tag, std::uint32_t size, const void* data) {
        return FlibPutChunk(file, tag, size, data);
    }
    FlibCode beginGroup(FlibFile* file, awIffId tag, awIffId type) { return FlibBeginGroup(file, tag, type); }
    FlibCode endGroup(FlibFile* file) { return FlibEndGroup(file); }
};

// Owns an open IFF file, and closes it when destroyed. The writing operations need a file.
class awIffFile {
public:
    virtual ~awIffFile() = default;

    // Takes over the result of FlibOpen, closing the file held before.
    void adopt(FlibFile* file) { file_.reset(file); }
    FlibFile* file() const { return file_.get(); }
    // As FlibClose; -1 when no file is held.
    int close() { return file_ ? FlibClose(file_.release()) : -1; }

    FlibCode beginGroup(awIffId tag, awIffId type) { return flib_.beginGroup(file(), tag, type); }
    FlibCode endGroup() { return flib_.endGroup(file()); }
    FlibCode beginChunk(awIffId tag, std::uint32_t size = kIffUnknownSize) {
        return flib_.beginChunk(file(), tag, size);
    }
    FlibCode endChunk() { return flib_.endChunk(file()); }
    FlibCode writeChunk(awIffId tag, std::uint32_t size, const void* data) {
        return flib_.writeChunk(file(), tag, size, data);
    }
    FlibCode writeString(const char* text) { return FlibWriteString(file(), text); }

private:
    struct Closer {
        void operator()(FlibFile* file) const { FlibClose(file); }
    };

    std::unique_ptr<FlibFile, Closer> file_;
    awFlibWrapper flib_;
};

}  // namespace zntkit
