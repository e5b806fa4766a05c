/*
 * Declares the properties through which a control set appears as a scene object, and makes copies
 * of such objects. Construction fills the handle arrays by id, and cloning then carries values and
 * connections over to a newly made object.
 */
#include "toolkit/scene/characters/control_set_plug.h"

#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/constraints/property_copy.h"

namespace zntkit {

void KFbxControlSetPlug::Construct(const KFbxObject* source) {
    SetErrorObject(&error_);
    KFbxTakeNodeContainer::Construct(source);

    const PropertySetup setup(*this, false);
    setup.Declare(UseAxis, "UseAxis", DataType::kBool, true);
    setup.Declare(Type, "ControlSetType", DataType::kEnum, ControlSetType::kNode)
        .Items({"Node", "FK IK", "IK Only"});
    setup.Declare(Character, "Character", DataType::kObject);
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        // Ids 68, 69, 88 and 89 have no name, so their handles stay undeclared.
        if (const char* name = KFbxCharacter::GetCharacterNodeName(id))
            setup.Declare(Links[id], name, DataType::kObject).UserTag(kFirstSlotTag + id);
    }
    for (int id = 0; id < kEffectorCount; ++id) {
        // Tags repeat between the two arrays: link 5 and effector 5 both get 1005, so a tag alone
        // doesn't tell which kind of slot it marks.
        setup.Declare(Effectors[id], KFbxControlSet::GetEffectorName(id), DataType::kObject)
            .UserTag(kFirstSlotTag + id);
    }
}

KFbxObject* KFbxControlSetPlug::Clone(KFbxObject* container, CloneType type) const {
    if (type != CloneType::kCopy) return nullptr;
    return CloneObject(*this, container, type, [this](KFbxControlSetPlug& clone) {
        clone.Copy(*this);
        CopyValuesAndSources(clone, *this);
        clone.error_ = error_;
    });
}

}  // namespace zntkit
