/*
 * Puts a UTF-8 interface in front of one accessor, converting each text on the way in and choosing
 * IFF as the form of the data files. Opening either way hands the accessor an IO object of the
 * matching mode. A one-file cache has its data file opened at that point, whereas a per-frame
 * cache opens none yet.
 */
#include "toolkit/pointcache/cache_file_interface.h"

#include "toolkit/pointcache/cache_file_accessor.h"
#include "toolkit/pointcache/cache_file_iff_io.h"

namespace zntkit {
namespace {

using awString::fromUtf8;

constexpr char16_t kWrittenVersion[] = u"0.1";

}  // namespace

awCacheFileInterface::awCacheFileInterface() : accessor_(std::make_unique<awCacheFileAccessor>()) {}

awCacheFileInterface::~awCacheFileInterface() = default;

bool awCacheFileInterface::OpenRead(const char* base_name, const char* folder) {
    awCacheFileIO& io = accessor_->SetFileIO(std::make_unique<awCacheFileIffIO>(awCacheFileIO::Mode::kRead));
    if (!accessor_->ReadDescription(fromUtf8(base_name), fromUtf8(folder))) return false;
    return accessor_->GetDistribution() == awCacheFileDistribution::kOneFilePerFrame ||
           io.Open(accessor_->GetDataFileName());
}

void awCacheFileInterface::SetSampleCaching(bool on) {
    accessor_->SetSampleCaching(on);
    // The scan runs whether caching goes on or off. With it on, an exact read turns down any time
    // that the channel doesn't know as a sample time.
    accessor_->ScanAllChannelTimes();
}

bool awCacheFileInterface::GetChannelIndex(const char* name, std::uint32_t& index) const {
    return accessor_->FindChannel(fromUtf8(name), index);
}

bool awCacheFileInterface::GetChannelDataType(std::uint32_t index, awCacheDataType& type) const {
    return accessor_->GetChannelDataType(index, type);
}

bool awCacheFileInterface::ReadSample(std::uint32_t index, CacheTime time, void* buffer,
                                      std::uint32_t& count) {
    // The accessor sets its stored count to 0 before it compares anything, and that output is
    // `count` itself, so the wanted number needs a copy.
    const std::uint32_t wanted = count;
    return accessor_->ReadSample(index, time, wanted, buffer, count);
}

bool awCacheFileInterface::CreateWrite(const char* folder, const char* base_name, CacheWriteLayout layout,
                                       CacheTime time_per_frame) {
    accessor_->SetFolder(fromUtf8(folder));
    accessor_->SetBaseName(fromUtf8(base_name));
    const bool per_frame = layout == CacheWriteLayout::kOneFilePerFrame;
    // An unknown layout is turned down before the distribution or the IO object changes, but the
    // folder and base name are already set.
    if (!per_frame && layout != CacheWriteLayout::kOneFile) return false;
    accessor_->SetDistribution(per_frame ? awCacheFileDistribution::kOneFilePerFrame
                                         : awCacheFileDistribution::kOneFile);
    if (!accessor_->SetTimePerFrame(time_per_frame)) return false;

    awCacheFileIO& io = accessor_->SetFileIO(std::make_unique<awCacheFileIffIO>(awCacheFileIO::Mode::kWrite));
    // The header is written before any sample exists, so its time range is a fixed 0 to 1.
    return per_frame || (io.Open(accessor_->GetDataFileName()) && io.WriteHeader(kWrittenVersion, 0, 1));
}

bool awCacheFileInterface::AddChannel(const char* name, const char* interpretation, awCacheDataType type,
                                      std::uint32_t& index) {
    return accessor_->AddChannel(fromUtf8(name), fromUtf8(interpretation), type, index);
}

}  // namespace zntkit
