#pragma once

#include <array>

#include "toolkit/animation/take_node_container.h"
#include "toolkit/core/error.h"
#include "toolkit/scene/characters/control_set.h"

namespace zntkit {

// A control set as an object of the scene, with its nodes as the sources of its properties. A character to
// which it is connected takes over what it holds at that moment.
class KFbxControlSetPlug : public KFbxTakeNodeContainer {
    ZNT_OBJECT(KFbxControlSetPlug)

    TypedProperty<bool> UseAxis;
    TypedProperty<ControlSetType> Type;
    KFbxPropertyHandle Character;
    // By character node id; invalid for the ids that have no name.
    std::array<KFbxPropertyHandle, kCharacterNodeCount> Links;
    // By effector id. The first source is the effector's node, the others are its auxiliary nodes.
    std::array<KFbxPropertyHandle, kEffectorCount> Effectors;

    // Only copies can be made. They get the takes, the last error, and the values and sources of the
    // properties above.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KString GetTypeName() const override { return "ControlSetPlug"; }
    KStringList GetTypeFlags() const override { return {"ControlSetPlug"}; }
    KError& GetError() { return error_; }

protected:
    void Construct(const KFbxObject* source) override;

private:
    KError error_{kPlainErrorMessages};
};

}  // namespace zntkit
