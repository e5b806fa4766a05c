#pragma once

#include <cstdint>

#include "toolkit/pointcache/cache_types.h"
#include "toolkit/pointcache/iff/flib_level.h"
#include "toolkit/pointcache/text/aw_string.h"

namespace zntkit {

// A data file of a channel cache: a header, then one block for each sampled time. A block holds its time and,
// for each channel that it has, a name, an element count and the elements.
class awCacheFileIO {
public:
    enum class Mode : std::uint32_t { kRead = 0, kWrite = 1, kUpdate = 2 };

    explicit awCacheFileIO(Mode mode) : mode_(mode) {}
    virtual ~awCacheFileIO() = default;

    // Reading starts after the header, which must be valid; writing empties the file; updating appends to it.
    virtual bool Open(const awString::IString& name) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Opens the file afresh.
    virtual bool Rewind() = 0;

    virtual bool ReadHeader() = 0;
    virtual bool WriteHeader(const awString::IString& version, CacheTime start, CacheTime end) = 0;

    // As read from the header.
    const awString::IString& GetVersion() const { return version_; }
    CacheTime GetStartTime() const { return start_time_; }
    CacheTime GetEndTime() const { return end_time_; }

    virtual FlibCode BeginBlock() = 0;
    virtual FlibCode EndBlock() = 0;
    virtual bool WriteTime(CacheTime time) = 0;
    virtual bool WriteChannelName(const awString::IString& name) = 0;
    // Each writes the count and then the elements; a vector is three numbers.
    virtual bool WriteDoubleArray(const double* values, std::uint32_t count) = 0;
    virtual bool WriteDoubleVectorArray(const double* values, std::uint32_t count) = 0;
    virtual bool WriteFloatVectorArray(const float* values, std::uint32_t count) = 0;

    virtual bool FindNextBlock() = 0;
    // Enters the block of `time`, wherever it lies, and reads past its time.
    virtual bool SeekBlockAtTime(CacheTime time, CacheTime& found) = 0;
    virtual FlibCode LeaveBlock() = 0;

    // Each of the reads consumes one chunk, whether or not it is the one asked for.
    virtual bool ReadTime(CacheTime& time) = 0;
    virtual bool GetTime(CacheTime& time) = 0;
    virtual bool ReadChannelName(awString::IString& name) = 0;
    // The element count; 0 when there is none.
    virtual std::uint32_t ReadSize() = 0;
    virtual bool ReadDoubleArray(double* values, std::uint32_t count) = 0;
    virtual bool ReadDoubleVectorArray(double* values, std::uint32_t count) = 0;
    virtual bool ReadFloatVectorArray(float* values, std::uint32_t count) = 0;

    // Whether the file really has `count` elements of `type` next. Ask before sizing a buffer by ReadSize.
    virtual bool NextArrayHolds(awCacheDataType type, std::uint32_t count) = 0;

    // Both skip ahead within the block, to just after a channel's name.
    virtual bool FindNextChannel(awString::IString& name) = 0;
    virtual bool FindChannel(const awString::IString& name) = 0;

protected:
    const Mode mode_;
    awString::IString version_;
    CacheTime start_time_ = 0;
    CacheTime end_time_ = 0;
};

}  // namespace zntkit
