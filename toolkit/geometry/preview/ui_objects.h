// Objects that describe an editor's user interface. They only carry what files and callers give them.
#pragma once

#include "toolkit/core/math/vector.h"
#include "toolkit/object/object.h"

namespace zntkit {

// Has no creator.
class KFbxUIObject : public KFbxObject {
    ZNT_OBJECT(KFbxUIObject)
};

class KFbxUIDefinition : public KFbxUIObject {
    ZNT_OBJECT(KFbxUIDefinition)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

// Each kind of widget is a runtime class of this one.
class KFbxUIWidgetDefinition : public KFbxUIObject {
    ZNT_OBJECT(KFbxUIWidgetDefinition)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

// Keeps the state of an interactive camera for whoever drives it.
class KFbxCameraManipulator : public KFbxObject {
    ZNT_OBJECT(KFbxCameraManipulator)

    static constexpr KFbxVector4 kOrigin{0.0, 0.0, 0.0, 1.0};

    struct State {
        KFbxVector4 up{0.0, 1.0, 0.0, 1.0};
        int mode = 0;
        KFbxVector2 pointer{0.0, 0.0};
        KFbxVector4 vectors[5] = {kOrigin, kOrigin, kOrigin, kOrigin, kOrigin};
        bool flags[9] = {};
    };

    State state;

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KFbxCameraManipulator& Copy(const KFbxCameraManipulator& other);
};

}  // namespace zntkit
