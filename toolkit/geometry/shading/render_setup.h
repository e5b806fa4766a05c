// Objects that shading set-ups refer to. They keep what files say about them, and do nothing with it.
#pragma once

#include "toolkit/object/object.h"

namespace zntkit {

class KFbxEnvironment : public KFbxObject {
    ZNT_OBJECT(KFbxEnvironment)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

// The scene and the settings with which the swatch of a material is rendered.
class KFbxSwatchScene : public KFbxObject {
    ZNT_OBJECT(KFbxSwatchScene)

    TypedProperty<KString> Scene, Settings;
    TypedProperty<KString> Description, AssetType, AssetRender;

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override;
};

class KFbxExposureControl : public KFbxObject {
    ZNT_OBJECT(KFbxExposureControl)

    // A copy takes the name only.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

}  // namespace zntkit
