#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/time.h"
#include "toolkit/object/object.h"

namespace zntkit {

class awCacheFileInterface;
class awPointCache2IO;

enum class KFbxCacheFileFormat {
    kNone = 0,
    kPC2 = 1,
    kChannels = 2,  // An XML description and its data files.
};

// Names a point-cache file and reads its samples. Once opened, a file stays open as long as the cache lives.
// An operation that fails answers false, -1 or 0 and, unless the file itself is at fault, leaves the reason
// in GetError.
class KFbxCache : public KFbxObject {
    ZNT_OBJECT(KFbxCache)

    enum class Error {
        kUnsupportedArchitecture,
        kInvalidAbsolutePath,
        kInvalidSamplingRate,
        kInvalidFormat,
        kUnsupportedVersion,
        kConversionFromPC2Failed,
        kConversionToPC2Failed,
        kFileNotFound,
        kFileNotOpened,
        kFileNotCreated,
        kInvalidOpenFlag,
        kWriteFailed,
        kReadFailed,
        kUnsupportedDataType,
        kInvalidChannelIndex,
        kIrregularSampling,
        kNoChannelInterpretation,
        kNoChannelSamplingRate,
        kInvalidFileIndex,
        kNoDataFileName,
        kNoChannelStartTime,
        kNoChannelPointCount,
        kTimeOutOfRange,
    };

    KFbxCache();

    // A clone is closed, and only an instance knows the file.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    void SetCacheFileName(TextView relative, TextView absolute);
    void GetCacheFileName(KString& relative, KString& absolute) const;
    void SetCacheFileFormat(KFbxCacheFileFormat format) { file_format_.Set(format); }
    KFbxCacheFileFormat GetCacheFileFormat() const { return file_format_.Get(); }

    // Looks under the absolute name, then under the relative one from the current folder.
    bool OpenFileForRead();

    // A buffer takes the x, y and z of `point_count` points, which must be as many as a sample has.

    // A name that no channel bears gives channel 0.
    int GetChannelIndex(const char* name);
    bool Read(int channel, KTime time, double* buffer, int point_count);

    double GetPC2StartFrame();
    bool ReadPC2Data(int sample, double* buffer, int point_count);

    KError& GetError() { return error_; }

protected:
    ~KFbxCache() override;

    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;

private:
    bool Fail(Error error);
    bool IsOpen(KFbxCacheFileFormat format) const;
    bool CheckOpenAs(KFbxCacheFileFormat format);
    std::optional<KString> FindFile(KFbxCacheFileFormat format);
    bool OpenPC2(const KString& path);
    bool OpenChannels(const KString& description_path);
    float* ReserveFloats(int point_count);
    void WidenFloats(double* buffer, int point_count) const;

    TypedProperty<KString> relative_name_;
    TypedProperty<KString> absolute_name_;
    TypedProperty<KFbxCacheFileFormat> file_format_;

    std::unique_ptr<awCacheFileInterface> channels_;
    std::unique_ptr<awPointCache2IO> pc2_;
    // Kept from one sample to the next.
    HookVector<float> floats_;
    KError error_;
};

}  // namespace zntkit
