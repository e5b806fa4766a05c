/*
 * Gives a marker its fixed properties and those that depend on its type. The fixed ones are
 * members declared at construction, while the others exist only as named children of the root
 * property. SetType creates and destroys those by a table, and the IK reach methods look them up
 * by name on each call.
 */
#include "toolkit/scene/attributes/marker.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr double kDefaultSize = 100.0;
constexpr KFbxDouble3 kRed{1.0, 0.0, 0.0};
constexpr char kReachTranslation[] = "IK Reach Translation";
constexpr char kReachRotation[] = "IK Reach Rotation";

// One property that a marker has only while it is of the given type.
struct TypeProperty {
    MarkerType marker_type;
    const char* name;
    DataType data_type;
};

// SetType reads this table both to remove and to add. A type may have several rows, as kIKEffector
// does, or none, as kStandard and kFKEffector do.
constexpr TypeProperty kTypeProperties[] = {
    {MarkerType::kOptical, "Occlusion", DataType::kOcclusion},
    {MarkerType::kIKEffector, kReachTranslation, DataType::kIKReachTranslation},
    {MarkerType::kIKEffector, kReachRotation, DataType::kIKReachRotation},
};

}  // namespace

bool KFbxMarker::ConstructProperties(bool force) {
    KFbxNodeAttribute::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(Look, "Look", DataType::kEnum, MarkerLook::kCube)
        .Items({"Cube", "Hard Cross", "Light Cross", "Sphere"});
    setup.Declare(Size, "Size", DataType::kNumber, kDefaultSize);
    setup.Declare(ShowLabel, "ShowLabel", DataType::kBool, false);
    setup.Declare(IKPivot, "IKPivot", DataType::kVector3D, {});
    return true;
}

void KFbxMarker::Construct(const KFbxObject* source) {
    KFbxNodeAttribute::Construct(source);
    // The starting values are set only when there is no source to build from.
    if (source) return;
    Look.Set(MarkerLook::kCube);
    Size.Set(kDefaultSize);
    // Replaces the grey that the base class declares for Color.
    Color.Set(kRed);
    ShowLabel.Set(false);
    IKPivot.Set({});
}

// Going from kOptical to kIKEffector destroys "Occlusion", then declares the two reach properties
// at 0.0. Asking for the current type returns early, so values already set on its properties
// survive.
void KFbxMarker::SetType(MarkerType type) {
    if (type == type_) return;
    for (const TypeProperty& property : kTypeProperties) {
        // Relies on type_ still holding the old type, which is why it is assigned last.
        if (property.marker_type == type_) RootProperty.FindChild(property.name).Destroy();
    }
    const PropertySetup setup(*this, false);
    for (const TypeProperty& property : kTypeProperties) {
        if (property.marker_type != type) continue;
        setup.Declare(property.name, property.data_type).Flags(PropertyFlag::kAnimatable).Default(0.0);
    }
    type_ = type;
}

// For other types the result is a property bound to nothing, so the getters and setters need no
// check of the type themselves.
TypedProperty<double> KFbxMarker::FindIKProperty(const char* name) const {
    return type_ == MarkerType::kIKEffector ? TypedProperty<double>(RootProperty.FindChild(name))
                                            : TypedProperty<double>();
}

double KFbxMarker::GetDefaultIKReachTranslation() const {
    return FindIKProperty(kReachTranslation).Get();
}

double KFbxMarker::GetDefaultIKReachRotation() const {
    return FindIKProperty(kReachRotation).Get();
}

void KFbxMarker::SetDefaultIKReachTranslation(double reach) {
    FindIKProperty(kReachTranslation).Set(reach);
}

void KFbxMarker::SetDefaultIKReachRotation(double reach) {
    FindIKProperty(kReachRotation).Set(reach);
}

KFbxMarker& KFbxMarker::Copy(const KFbxMarker& other) {
    type_ = other.type_;
    Look.Set(other.Look.Get());
    Size.Set(other.Size.Get());
    ShowLabel.Set(other.ShowLabel.Get());
    Color.Set(other.Color.Get());
    return *this;
}

KFbxObject* KFbxMarker::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, type == CloneType::kInstance ? GetName() : "", container, type,
                       [&](KFbxMarker& clone) {
                           // Done for an instance too, which doesn't go through Copy.
                           clone.type_ = type_;
                           if (type == CloneType::kCopy) clone.Copy(*this);
                       });
}

KString KFbxMarker::GetTypeName() const {
    switch (type_) {
        case MarkerType::kOptical: return "OpticalMarker";
        case MarkerType::kFKEffector: return "FKEffector";
        case MarkerType::kIKEffector: return "IKEffector";
        default: return "Marker";
    }
}

}  // namespace zntkit
