#pragma once

#include "toolkit/animation/take_node_container.h"
#include "toolkit/core/error.h"
#include "toolkit/core/time.h"

namespace zntkit {

// A media clip: an image, or a sequence of them, in a file. As it becomes a source of a texture or a light,
// it hands over its file name.
class KFbxVideo : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxVideo)

    enum class Interlacing { kNone, kFields, kHalfEven, kHalfOdd, kFullEven, kFullOdd, kFullEvenOdd };
    enum class Access { kDisk, kMemory, kDiskAsync };

    TypedProperty<double> FrameRate;
    TypedProperty<int> LastFrame;
    TypedProperty<int> Width;
    TypedProperty<int> Height;
    TypedProperty<KString> Path;
    TypedProperty<int> StartFrame;
    TypedProperty<int> StopFrame;
    TypedProperty<double> PlaySpeed;
    TypedProperty<KTime> Offset;
    TypedProperty<Interlacing> InterlaceMode;
    TypedProperty<bool> FreeRunning;
    TypedProperty<bool> Loop;
    TypedProperty<Access> AccessMode;

    KString GetTypeName() const override { return "Clip"; }
    KStringList GetTypeFlags() const override { return {"Clip"}; }

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxVideo& Copy(const KFbxVideo& other);

    // The setters pass a new name on to the video's first texture. They refuse an empty one.
    KString GetFileName() const { return Path.Get(); }
    bool SetFileName(TextView name);
    const char* GetRelativeFileName() const { return relative_file_name_.CStr(); }
    bool SetRelativeFileName(TextView name);

    bool GetUseMipMap() const { return use_mip_map_; }
    void SetUseMipMap(bool use) { use_mip_map_ = use; }
    bool GetOriginalFormat() const { return original_format_; }
    void SetOriginalFormat(bool original) { original_format_ = original; }
    const KString& GetOriginalFilename() const { return original_file_name_; }
    void SetOriginalFilename(TextView name) { original_file_name_ = name; }

    KError& GetError() { return error_; }

    bool ConnectNotify(const KFbxConnectionNotify& notify) override;

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;

private:
    friend class SharedFileName;

    void CopyMembers(const KFbxVideo& other);
    void HandNamesTo(KFbxObject& user) const;

    KError error_{kPlainErrorMessages};
    bool use_mip_map_ = false;
    bool original_format_ = true;
    KString original_file_name_;
    KString relative_file_name_;
};

}  // namespace zntkit
