/*
 * Registers a creator for each class listed here, after the animation and geometry layers have
 * registered theirs. Nothing is returned or kept in this code: the effect lies wholly in the
 * RegisterCreator calls, each of which names one class as its template argument. A class added to
 * the list also needs its declaration among the includes.
 */
#include "toolkit/scene/registration.h"

#include "toolkit/animation/registration.h"
#include "toolkit/geometry/registration.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"
#include "toolkit/scene/attributes/null.h"
#include "toolkit/scene/attributes/optical_reference.h"
#include "toolkit/scene/attributes/skeleton.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/characters/character_pose.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/constraints/node_constraints.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/library.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/generic_node.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/pose.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit {

void RegisterSceneClasses() {
    // These two calls bring in the other layers, so a caller of this function need not register
    // animation or geometry itself.
    RegisterAnimationClasses();
    RegisterGeometryClasses();

    // One line per class, in alphabetical order.
    RegisterCreator<KFbxCamera>();
    RegisterCreator<KFbxCameraSwitcher>();
    RegisterCreator<KFbxCharacter>();
    RegisterCreator<KFbxCharacterPose>();
    RegisterCreator<KFbxCollection>();
    // KFbxConstraint gets a line of its own beside the six more specific constraints that follow,
    // as does KFbxNodeAttribute beside the camera, the light and the rest. Each call names just
    // one type, so a new kind of constraint needs its own line too.
    RegisterCreator<KFbxConstraint>();
    RegisterCreator<KFbxConstraintAim>();
    RegisterCreator<KFbxConstraintParent>();
    RegisterCreator<KFbxConstraintPosition>();
    RegisterCreator<KFbxConstraintRotation>();
    RegisterCreator<KFbxConstraintScale>();
    RegisterCreator<KFbxConstraintSingleChainIK>();
    RegisterCreator<KFbxControlSetPlug>();
    RegisterCreator<KFbxDocument>();
    RegisterCreator<KFbxDocumentInfo>();
    RegisterCreator<KFbxGenericNode>();
    RegisterCreator<KFbxGlobalSettings>();
    RegisterCreator<KFbxLibrary>();
    RegisterCreator<KFbxLight>();
    RegisterCreator<KFbxMarker>();
    RegisterCreator<KFbxNode>();
    RegisterCreator<KFbxNodeAttribute>();
    RegisterCreator<KFbxNull>();
    RegisterCreator<KFbxOpticalReference>();
    RegisterCreator<KFbxPose>();
    RegisterCreator<KFbxScene>();
    RegisterCreator<KFbxSkeleton>();
    RegisterCreator<KFbxThumbnail>();
}

}  // namespace zntkit
