#include "toolkit/scene/registration.h"

#include "toolkit/animation/registration.h"
#include "toolkit/geometry/registration.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/library.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {

void RegisterSceneClasses() {
    RegisterAnimationClasses();
    RegisterGeometryClasses();

    // One line per class, in alphabetical order.
    RegisterCreator<KFbxCollection>();
    RegisterCreator<KFbxDocument>();
    RegisterCreator<KFbxDocumentInfo>();
    RegisterCreator<KFbxLibrary>();
    RegisterCreator<KFbxScene>();
    RegisterCreator<KFbxThumbnail>();
}

}  // namespace zntkit
