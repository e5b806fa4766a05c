#pragma once

#include "toolkit/object/object.h"
#include "toolkit/object/weak_object.h"

namespace zntkit {

// Makes a small preview of an object. Has no creator.
class KFbxPreviewGenerator : public KFbxObject {
    ZNT_OBJECT(KFbxPreviewGenerator)

    // Copies only. References among the properties are created but not connected.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Whether the properties agree in name, type and value, as far as both objects have any.
    bool Compare(const KFbxObject* other) const override;

    // The object that previews are made of.
    KFbxObject* GetObject() const { return object_.Get(); }
    void SetObject(KFbxObject* object) { object_ = object; }

    // Null when there can be no preview. The result goes back through ReleasePreview.
    virtual KFbxObject* Generate() = 0;
    virtual bool IsValid() const { return true; }
    virtual bool ReleasePreview(KFbxObject* preview);

private:
    WeakObject<KFbxObject> object_;
};

// Has no creator.
class KFbxThumbnailGenerator : public KFbxPreviewGenerator {
    ZNT_OBJECT(KFbxThumbnailGenerator)
};

class KFbxObjectThumbnailGenerator : public KFbxThumbnailGenerator {
    ZNT_OBJECT(KFbxObjectThumbnailGenerator)

    // True for any generator of this class.
    bool Compare(const KFbxObject* other) const override;
    // A blank KFbxRawImage.
    KFbxObject* Generate() override;
};

}  // namespace zntkit
