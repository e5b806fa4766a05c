/*
 * Clones skins and copies clusters between them; a cluster is duplicated, not shared.
 */
#include "toolkit/geometry/deformers/skin.h"

namespace zntkit {

KFbxObject* KFbxSkin::Clone(KFbxObject* container, CloneType type) const {
    // A shallow clone is created the way a copy is.
    const CloneType creation = type == CloneType::kShallow ? CloneType::kCopy : type;
    // The test inside is on the type asked for, not on creation, so a shallow clone gets the
    // accuracy but no clusters.
    return CloneObject(*this, container, creation, [&](KFbxSkin& clone) {
        clone.deform_accuracy_ = deform_accuracy_;
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

KFbxSkin& KFbxSkin::Copy(const KFbxSkin& other) {
    if (&other == this) return *this;
    deform_accuracy_ = other.deform_accuracy_;
    for (const KFbxCluster* original : other.Sources<KFbxCluster>()) {
        if (KFbxCluster* cluster = KFbxCluster::Create(GetManager(), ""))
            ConnectSrcObject(&cluster->Copy(*original));
    }
    return *this;
}

}  // namespace zntkit
