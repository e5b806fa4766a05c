#include "toolkit/geometry/deformers/cache.h"

#include <algorithm>
#include <string>

#include "toolkit/core/file_system.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/path.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/pointcache/cache_file_interface.h"
#include "toolkit/pointcache/pc2_file.h"

namespace zntkit {
namespace {

using Format = KFbxCacheFileFormat;

// In the order of KFbxCache::Error.
constexpr const char* kErrorMessages[] = {
    "Point cache data is not supported on this architecture",
    "Invalid absolute path",
    "Invalid sampling rate",
    "Invalid/unspecified cache format",
    "Unsupported file version",
    "Conversion from PC2 to MC failed",
    "Conversion from MC to PC2 failed",
    "Cache file not found",
    "Cache file not opened",
    "Cache file could not be created",
    "Invalid open flag",
    "Error writing sample data",
    "Error reading sample data",
    "Error cache datatype not supported",
    "Invalid channel index",
    "Sampling type for this channel is irregular",
    "Error retrieving channel interpretation data",
    "Error retrieving channel sampling rate",
    "Invalid file index",
    "Error retrieving data file name",
    "Error retrieving channel start time",
    "Error retrieving channel point count",
    "Specified time is out of range",
};

constexpr std::size_t kCoordinatesPerPoint = 3;
constexpr int kMaxPointCount = limits::kMaxArrayBytes / (kCoordinatesPerPoint * sizeof(double));

KString WithForwardSlashes(const KString& path) {
    HookString text(path.View());
    std::replace(text.begin(), text.end(), '\\', '/');
    return text.c_str();
}

KString GetFolder(const KString& path) {
    return WithTrailingSeparator(KFbxExtractDirectory(path));
}

KString WithFormatExtension(const KString& path, Format format) {
    return GetFolder(path) + KFbxExtractFileName(path, false) + (format == Format::kPC2 ? ".pc2" : ".xml");
}

// The name as it is given comes first, since ".PC2" is not ".pc2" on every file system.
std::optional<KString> FindUnderName(const KString& path, Format format) {
    const KString usual = WithFormatExtension(path, format);
    const bool usual_exists = KFbxFileExists(usual);
    const bool may_be_pc2 = format == Format::kPC2 && (usual_exists || KFbxHasExtension(path, "pc2"));
    if (may_be_pc2 && KFbxFileExists(path)) return path;
    return usual_exists ? std::optional(usual) : std::nullopt;
}

CacheTime ToCacheTime(KTime time) {
    constexpr std::int64_t kCacheTicksPerMillisecond = kCacheTicksPerSecond / 1000;
    return SaturatingCast<CacheTime>(SaturatingMultiply(time.GetTicks(), kCacheTicksPerMillisecond) /
                                     KTime::kTicksPerMillisecond);
}

}  // namespace

KFbxCache::KFbxCache() : error_(kErrorMessages) {}

KFbxCache::~KFbxCache() = default;

void KFbxCache::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    if (!source) SetCacheFileFormat(Format::kNone);
}

bool KFbxCache::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(relative_name_, "CacheFileName", DataType::kString);
    setup.Declare(absolute_name_, "CacheAbsoluteFileName", DataType::kString);
    setup.Declare(file_format_, "CacheFileType", DataType::kEnum);
    return true;
}

KFbxObject* KFbxCache::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [](KFbxCache&) {});
}

void KFbxCache::SetCacheFileName(TextView relative, TextView absolute) {
    relative_name_.Set(KString(relative));
    absolute_name_.Set(KString(absolute));
}

void KFbxCache::GetCacheFileName(KString& relative, KString& absolute) const {
    relative = relative_name_.Get();
    absolute = absolute_name_.Get();
}

bool KFbxCache::Fail(Error error) {
    error_.SetLastErrorID(error);
    return false;
}

bool KFbxCache::IsOpen(Format format) const {
    return (format == Format::kPC2 && pc2_) || (format == Format::kChannels && channels_);
}

bool KFbxCache::CheckOpenAs(Format format) {
    if (GetCacheFileFormat() != format) return Fail(Error::kInvalidFormat);
    return IsOpen(format) || Fail(Error::kFileNotOpened);
}

bool KFbxCache::OpenFileForRead() {
    const Format format = GetCacheFileFormat();
    if (format != Format::kPC2 && format != Format::kChannels) return Fail(Error::kInvalidFormat);
    if (IsOpen(format)) return true;
    const std::optional<KString> path = FindFile(format);
    return path && (format == Format::kPC2 ? OpenPC2(*path) : OpenChannels(*path));
}

std::optional<KString> KFbxCache::FindFile(Format format) {
    const KString first = WithForwardSlashes(absolute_name_.Get());
    if (std::optional<KString> path = FindUnderName(first, format)) return path;
    const KString second = WithForwardSlashes(KFbxGetFullPath(WithForwardSlashes(relative_name_.Get())));
    if (std::optional<KString> path = FindUnderName(second, format)) return path;

    error_.SetLastError(Error::kFileNotFound, KString(error_.GetTableText(Error::kFileNotFound)) + " " +
                                                  WithFormatExtension(first, format) + ", " +
                                                  WithFormatExtension(second, format));
    return std::nullopt;
}

bool KFbxCache::OpenPC2(const KString& path) {
    auto file = std::make_unique<awPointCache2IO>();
    if (!file->Open(path.View(), false)) return file->HasOtherVersion() && Fail(Error::kUnsupportedVersion);
    pc2_ = std::move(file);
    return true;
}

bool KFbxCache::OpenChannels(const KString& description_path) {
    auto channels = std::make_unique<awCacheFileInterface>();
    const KString base_name = KFbxExtractFileName(description_path, false);
    if (!channels->OpenRead(base_name.CStr(), GetFolder(description_path).CStr())) return false;
    channels->SetSampleCaching(true);
    channels_ = std::move(channels);
    return true;
}

int KFbxCache::GetChannelIndex(const char* name) {
    const Format format = GetCacheFileFormat();
    if (!IsOpen(format)) {
        Fail(Error::kFileNotOpened);
        return -1;
    }
    std::uint32_t index = 0;
    if (format == Format::kChannels && name && *name) channels_->GetChannelIndex(name, index);
    return static_cast<int>(index);
}

bool KFbxCache::Read(int channel, KTime time, double* buffer, int point_count) {
    if (!CheckOpenAs(Format::kChannels) || !IsValidIndex(point_count, kMaxPointCount)) return false;
    const auto index = static_cast<std::uint32_t>(channel);
    awCacheDataType type = awCacheDataType::kOther;
    if (!channels_->GetChannelDataType(index, type)) return false;

    // Reading overwrites the count.
    auto count = static_cast<std::uint32_t>(point_count);
    if (type == awCacheDataType::kDoubleVectorArray)
        return channels_->ReadSample(index, ToCacheTime(time), buffer, count);
    if (type != awCacheDataType::kFloatVectorArray) return Fail(Error::kUnsupportedDataType);
    if (!channels_->ReadSample(index, ToCacheTime(time), ReserveFloats(point_count), count)) return false;
    WidenFloats(buffer, point_count);
    return true;
}

double KFbxCache::GetPC2StartFrame() {
    return CheckOpenAs(Format::kPC2) ? pc2_->Header().start_frame : 0.0;
}

bool KFbxCache::ReadPC2Data(int sample, double* buffer, int point_count) {
    if (!CheckOpenAs(Format::kPC2)) return false;
    auto count = static_cast<std::uint32_t>(point_count);
    if (point_count != pc2_->Header().point_count || point_count >= kMaxPointCount ||
        !pc2_->ReadSample(sample, ReserveFloats(point_count), count)) {
        return Fail(Error::kReadFailed);
    }
    WidenFloats(buffer, point_count);
    return true;
}

float* KFbxCache::ReserveFloats(int point_count) {
    floats_.resize(std::max(floats_.size(), kCoordinatesPerPoint * static_cast<std::size_t>(point_count)));
    return floats_.data();
}

void KFbxCache::WidenFloats(double* buffer, int point_count) const {
    std::copy_n(floats_.data(), kCoordinatesPerPoint * static_cast<std::size_t>(point_count), buffer);
}

}  // namespace zntkit
