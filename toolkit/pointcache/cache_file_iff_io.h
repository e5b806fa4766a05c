#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/core/memory.h"
#include "toolkit/pointcache/cache_file_io.h"
#include "toolkit/pointcache/iff/iff_file.h"

namespace zntkit {

// A data file in IFF form (".mc"): a "CACH" group for the header and a "MYCH" group for each block.
class awCacheFileIffIO : public awCacheFileIO {
public:
    using awCacheFileIO::awCacheFileIO;

    bool Open(const awString::IString& name) override;
    void Close() override;
    bool IsOpen() const override { return file() != nullptr; }
    bool Rewind() override;

    bool ReadHeader() override;
    bool WriteHeader(const awString::IString& version, CacheTime start, CacheTime end) override;

    FlibCode BeginBlock() override;
    FlibCode EndBlock() override;
    bool WriteTime(CacheTime time) override;
    bool WriteChannelName(const awString::IString& name) override;
    bool WriteDoubleArray(const double* values, std::uint32_t count) override;
    bool WriteDoubleVectorArray(const double* values, std::uint32_t count) override;
    bool WriteFloatVectorArray(const float* values, std::uint32_t count) override;

    bool FindNextBlock() override;
    bool SeekBlockAtTime(CacheTime time, CacheTime& found) override;
    FlibCode LeaveBlock() override;

    bool ReadTime(CacheTime& time) override;
    bool GetTime(CacheTime& time) override { return ReadTime(time); }
    bool ReadChannelName(awString::IString& name) override;
    std::uint32_t ReadSize() override;
    bool ReadDoubleArray(double* values, std::uint32_t count) override;
    bool ReadDoubleVectorArray(double* values, std::uint32_t count) override;
    bool ReadFloatVectorArray(float* values, std::uint32_t count) override;
    bool NextArrayHolds(awCacheDataType type, std::uint32_t count) override;

    bool FindNextChannel(awString::IString& name) override;
    bool FindChannel(const awString::IString& name) override;

    // Where each block begins, by its time.
    using BlockOffsets = HookMap<CacheTime, std::int64_t>;

private:
    // Where the blocks seen so far begin, so that playing in any order walks the file only once.
    struct BlockIndex {
        BlockOffsets offsets;
        std::optional<std::int64_t> unexplored = 0;  // none once the last block has been seen
    };

    FlibFile* file() const { return iff_.file(); }

    bool WriteText(awIffId tag, const awString::IString& text);
    bool WriteInteger(awIffId tag, std::int32_t value);
    bool WriteArray(awCacheDataType type, const void* values, std::uint32_t count);
    FlibCode EndGroupAndFlush();

    bool ReadText(awIffId tag, awString::IString& text);
    bool ReadInteger(awIffId tag, std::int32_t& value);
    bool ReadArray(awCacheDataType type, void* values, std::uint32_t count);

    bool EnterBlockFrom(std::int64_t offset);
    void IndexNextBlock();

    awIffFile iff_;
    awString::IString name_;
    BlockIndex index_;
};

}  // namespace zntkit
