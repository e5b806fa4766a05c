/*
 * Clones the objects that shading set-ups refer to, and declares the properties of the swatch
 * scene. Environment and swatch scene share PlainCopyOf, while the exposure control has a narrower
 * copy of its own.
 */
#include "toolkit/geometry/shading/render_setup.h"

#include "toolkit/object/plain_copy.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {

KFbxObject* KFbxEnvironment::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, PlainCopyOf(*this, type));
}

bool KFbxSwatchScene::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    // The base class has declared its properties by now; force is passed on so that both steps
    // treat existing properties alike.
    const PropertySetup setup(*this, force);
    setup.Declare(Scene, "Scene", DataType::kXRefUrl, "");
    setup.Declare(Settings, "Settings", DataType::kXRefUrl, "");
    setup.Declare(Description, "description", DataType::kString, "");
    setup.Declare(AssetType, "asset_type", DataType::kString, "");
    setup.Declare(AssetRender, "asset_render", DataType::kString, "");
    return true;
}

KFbxObject* KFbxSwatchScene::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, PlainCopyOf(*this, type));
}

KFbxObject* KFbxExposureControl::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxExposureControl& clone) {
        // CopyPropertiesFrom is not called, so property values stay behind.
        if (type == CloneType::kCopy) clone.CopyBase(*this);
    });
}

}  // namespace zntkit
