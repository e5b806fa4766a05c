/*
 * Stores the size and look with which a null is displayed, declaring them with defaults and
 * carrying them over to copies.
 */
#include "toolkit/scene/attributes/null.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr double kDefaultSize = 100.0;

}  // namespace

bool KFbxNull::ConstructProperties(bool force) {
    KFbxNodeAttribute::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(Size, "Size", DataType::kNumber, kDefaultSize);
    // The labels follow the order of NullLook, so kCross, value 1, is "Cross".
    setup.Declare(Look, "Look", DataType::kEnum, NullLook::kCross).Items({"None", "Cross"});
    return true;
}

void KFbxNull::Construct(const KFbxObject* source) {
    KFbxNodeAttribute::Construct(source);
    // With a source given, the defaults must not be set over it.
    if (source) return;
    Size.Set(kDefaultSize);
    Look.Set(NullLook::kCross);
}

KFbxNull& KFbxNull::Copy(const KFbxNull& other) {
    Look.Set(other.Look.Get());
    Size.Set(other.Size.Get());
    return *this;
}

KFbxObject* KFbxNull::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxNull& clone) {
        // An instance skips this, so only copies get their values set one by one.
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

}  // namespace zntkit
