#pragma once

#include <vector>

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

// Says which of a scene's cameras is active over time.
class KFbxCameraSwitcher : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxCameraSwitcher)

    // Counts from 1, and is never checked against the names.
    TypedProperty<int> CameraIndex;

    int GetCameraIndex() const { return CameraIndex.Get(); }
    void SetCameraIndex(int index) { CameraIndex.Set(index); }

    // The cameras' names, in the order that the index refers to.
    void AddCameraName(TextView name) { camera_names_.emplace_back(name); }
    int GetCameraNameCount() const { return static_cast<int>(camera_names_.size()); }
    // Counts from 0; "" for an index out of range.
    const char* GetCameraName(int index) const;
    void ClearCameraNames() { camera_names_.clear(); }

    // A clone gets the names and never joins the container; a copy starts with the default index.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    AttributeType GetAttributeType() const override { return AttributeType::kCameraSwitcher; }
    KString GetTypeName() const override { return "CameraSwitcher"; }

protected:
    bool ConstructProperties(bool force) override;

private:
    std::vector<KString> camera_names_;
};

}  // namespace zntkit
