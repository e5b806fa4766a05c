// The properties of a node, in the order in which files list them.
#include <memory>
#include <new>

#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// Offsets, pivots and rotations default to zero and scalings to one, which leaves a node's
// geometry as it is.
constexpr KFbxDouble3 kZero{0.0, 0.0, 0.0};
constexpr KFbxDouble3 kOne{1.0, 1.0, 1.0};

// In the order of the limit blocks of KFbxNode's ids.
using LimitNames = const char* const[9];

// The place of a name is its offset within a block of ids: 0 is the switch, 1 and 2 the bounds, 3
// to 5 the minimum flags and 6 to 8 the maximum flags, each run in X, Y, Z order.
// "TranslationMaxY" at 7 is thus 6 + axis 1, which is where Limits() looks for it.
constexpr LimitNames kTranslationLimitNames{"TranslationActive", "TranslationMin",  "TranslationMax",
                                            "TranslationMinX",   "TranslationMinY", "TranslationMinZ",
                                            "TranslationMaxX",   "TranslationMaxY", "TranslationMaxZ"};
constexpr LimitNames kRotationLimitNames{"RotationActive", "RotationMin",  "RotationMax",
                                         "RotationMinX",   "RotationMinY", "RotationMinZ",
                                         "RotationMaxX",   "RotationMaxY", "RotationMaxZ"};
constexpr LimitNames kScalingLimitNames{"ScalingActive", "ScalingMin",  "ScalingMax",
                                        "ScalingMinX",   "ScalingMinY", "ScalingMinZ",
                                        "ScalingMaxX",   "ScalingMaxY", "ScalingMaxZ"};

// Settings for inverse-kinematics solvers. Files carry them, but nothing here reads them.
constexpr const char* kStiffnessNames[] = {"RotationStiffnessX", "RotationStiffnessY", "RotationStiffnessZ"};
// These strings are the names that files carry, so each spelling, "Prefered" included, has to stay
// as it is.
constexpr const char* kDampingNames[] = {
    "MinDampRangeX",    "MinDampRangeY",    "MinDampRangeZ",    "MaxDampRangeX",    "MaxDampRangeY",
    "MaxDampRangeZ",    "MinDampStrengthX", "MinDampStrengthY", "MinDampStrengthZ", "MaxDampStrengthX",
    "MaxDampStrengthY", "MaxDampStrengthZ", "PreferedAngleX",   "PreferedAngleY",   "PreferedAngleZ",
};

// Binds no member and records no id, so that these properties cost a node nothing beyond their
// declaration and can be reached by name alone.
void DeclareNumbers(const PropertySetup& setup, std::span<const char* const> names) {
    for (const char* name : names) {
        setup.Declare(name, DataType::kNumber).Default(0.0);
    }
}

}  // namespace

// A class template that a node fills starts with a counter of its own, and no class that a node derives from
// declares anything, so the declarations find the same ids on every such template, in every manager. They
// are found once, by declaring the properties on a page of their own.
struct KFbxNode::ClassRareIds {
    // Stands in for a node's members in declarations on a page that no node owns.
    struct Members {
        TypedProperty<KFbxDouble3> LclTranslation, LclRotation, LclScaling;
        TypedProperty<double> Visibility;
        TypedProperty<bool> Show;
        TypedProperty<TransformInheritType> InheritType;
        TypedProperty<int> DefaultAttributeIndex;
        KFbxPropertyHandle LookAtProperty, UpVectorProperty;
    };

    ClassRareIds();
    // Every property of a node, in the order of files, bound to the members of `node`.
    template <class Node>
    static void Declare(const PropertySetup& setup, Node& node, RarePropertyIds& ids);

    RarePropertyIds ids{};
};

// The ids are plain numbers and outlast the page they were found on, so the page is destroyed on
// both ways out, after a throw as well.
KFbxNode::ClassRareIds::ClassRareIds() {
    KFbxPropertyHandle page = KFbxPropertyHandle::CreateTypePage(ClassId.GetName(), eValueUndefined);
    if (!page.IsValid()) throw std::bad_alloc();
    Members members;
    try {
        Declare(PropertySetup(page, true), members, ids);
    } catch (...) {
        page.DestroyPage();
        throw;
    }
    page.DestroyPage();
}

const KFbxNode::RarePropertyIds& KFbxNode::GetClassRareIds() {
    // Built on the first call, and by one thread only if several arrive together. If the
    // constructor throws, the next call tries again.
    static const ClassRareIds class_ids;
    return class_ids.ids;
}

// A node without a table of its own reads the one shared by the class. `which` is a slot in the
// table, not a property id.
int KFbxNode::RareId(int which) const {
    return (own_rare_ids_ ? *own_rare_ids_ : GetClassRareIds())[which];
}

void KFbxNode::KeepRareIds(const RarePropertyIds& declared) {
    // Tables are compared by value, so a node whose ids match the class's holds just a null
    // pointer. The assignment also replaces a table left by an earlier ConstructProperties.
    own_rare_ids_ =
        declared == GetClassRareIds() ? nullptr : std::make_unique<const RarePropertyIds>(declared);
}

// Reads nine properties that lie side by side from `first`, with the offsets that DeclareLimits
// wrote. For the Z axis the flags are first + 5 and first + 8, the last of the block.
KFbxNode::LimitProperties KFbxNode::Limits(int first) const {
    LimitProperties limits;
    limits.active = Rare<bool>(first);
    limits.min = Rare<KFbxDouble3>(first + 1);
    limits.max = Rare<KFbxDouble3>(first + 2);
    for (int axis = 0; axis < 3; ++axis) {
        limits.min_active[axis] = Rare<bool>(first + 3 + axis);
        limits.max_active[axis] = Rare<bool>(first + 6 + axis);
    }
    return limits;
}

// The typed handle lives only for this call: it is bound by the declaration, gives up its id and
// goes. The node later rebuilds access from the id, which is how it avoids a member for each rare
// property. The result is handed on so that a caller can add to the declaration, as
// "RotationOrder" does with its items.
template <class T>
PropertySetup::Declared KFbxNode::DeclareRare(const PropertySetup& setup, RarePropertyIds& ids, int which,
                                              const char* name, DataType type, const T& value) {
    TypedProperty<T> property;
    const PropertySetup::Declared declared = setup.Declare(property, name, type, value);
    ids[which] = property.GetId();
    return declared;
}

// Only the maximum differs between channels. The minimum is zero even for scaling, where the
// evaluation record's own default is another value; `default_limits_read` in the node's data
// counts on exactly that difference, so a new default here has to be matched there.
void KFbxNode::DeclareLimits(const PropertySetup& setup, RarePropertyIds& ids, int first,
                             const LimitNames& names, const KFbxDouble3& default_max) {
    DeclareRare(setup, ids, first, names[0], DataType::kBool, false);
    DeclareRare(setup, ids, first + 1, names[1], DataType::kVector, kZero);
    DeclareRare(setup, ids, first + 2, names[2], DataType::kVector, default_max);
    // The seven calls from names[3] on would run past the table if kLimitPropertyCount were raised
    // without a new name in all three tables.
    for (int flag = 3; flag < kLimitPropertyCount; ++flag) {
        DeclareRare(setup, ids, first + flag, names[flag], DataType::kBool, false);
    }
}

bool KFbxNode::ConstructProperties(bool force) {
    KFbxTakeNodeContainer::ConstructProperties(force);
    RarePropertyIds ids{};
    // The ids are gathered in a local table and kept only once every declaration has succeeded; a
    // throw on the way leaves `own_rare_ids_` as it was.
    ClassRareIds::Declare(PropertySetup(*this, force), *this, ids);
    KeepRareIds(ids);
    return true;
}

// The order of the calls is the order in files and also decides the ids, so a property moved or
// inserted shifts those after it. `Node` is either KFbxNode or Members: a property bound to a new
// member of the node needs a member of the same name in Members too, or the class's own ids can't
// be found.
template <class Node>
void KFbxNode::ClassRareIds::Declare(const PropertySetup& setup, Node& node, RarePropertyIds& ids) {
    DeclareRare(setup, ids, kQuaternionInterpolate, "QuaternionInterpolate", DataType::kBool, false);
    DeclareRare(setup, ids, kRotationOffset, "RotationOffset", DataType::kVector, kZero);
    DeclareRare(setup, ids, kRotationPivot, "RotationPivot", DataType::kVector, kZero);
    DeclareRare(setup, ids, kScalingOffset, "ScalingOffset", DataType::kVector, kZero);
    DeclareRare(setup, ids, kScalingPivot, "ScalingPivot", DataType::kVector, kZero);
    DeclareLimits(setup, ids, kTranslationLimits, kTranslationLimitNames, kZero);

    // The labels follow the values of NodeRotationOrder from 0 up: kEulerZXY is 4 and "Euler ZXY"
    // the fifth label. A change to one list has to be made in the other.
    DeclareRare(setup, ids, kRotationOrder, "RotationOrder", DataType::kEnum, NodeRotationOrder::kEulerXYZ)
        .Items({"Euler XYZ", "Euler XZY", "Euler YZX", "Euler YXZ", "Euler ZXY", "Euler ZYX", "Spheric XYZ"});
    DeclareRare(setup, ids, kRotationSpaceForLimitOnly, "RotationSpaceForLimitOnly", DataType::kBool, false);
    DeclareNumbers(setup, kStiffnessNames);
    setup.Declare("AxisLen", DataType::kNumber).Default(10.0);
    DeclareRare(setup, ids, kPreRotation, "PreRotation", DataType::kVector, kZero);
    DeclareRare(setup, ids, kPostRotation, "PostRotation", DataType::kVector, kZero);
    DeclareLimits(setup, ids, kRotationLimits, kRotationLimitNames, kZero);

    // Bound to a member of the node, which holds the handle itself, so the table of rare ids has
    // no slot for it.
    setup.Declare(node.InheritType, "InheritType", DataType::kEnum, TransformInheritType::kRrSs)
        .Items({"RrSs", "RSrs", "Rrs"});
    DeclareLimits(setup, ids, kScalingLimits, kScalingLimitNames, kOne);

    DeclareRare(setup, ids, kGeometricTranslation, "GeometricTranslation", DataType::kVector, kZero);
    DeclareRare(setup, ids, kGeometricRotation, "GeometricRotation", DataType::kVector, kZero);
    DeclareRare(setup, ids, kGeometricScaling, "GeometricScaling", DataType::kVector, kOne);
    DeclareNumbers(setup, kDampingNames);

    setup.Declare(node.LookAtProperty, "LookAtProperty", DataType::kObject);
    setup.Declare(node.UpVectorProperty, "UpVectorProperty", DataType::kObject);
    setup.Declare(node.Show, "Show", DataType::kBool, true);
    setup.Declare("NegativePercentShapeSupport", DataType::kBool).Default(true);
    setup.Declare(node.DefaultAttributeIndex, "DefaultAttributeIndex", DataType::kInteger, -1);

    // Of the properties declared here, only these four take the animatable flag. The space in the
    // "Lcl" names is part of the name. "Visibility" is a number that starts at 1.0, apart from the
    // plain switch "Show".
    constexpr PropertyFlags kAnimatable = PropertyFlag::kAnimatableChannel;
    setup.Declare(node.LclTranslation, "Lcl Translation", DataType::kLclTranslation, kZero, kAnimatable);
    setup.Declare(node.LclRotation, "Lcl Rotation", DataType::kLclRotation, kZero, kAnimatable);
    setup.Declare(node.LclScaling, "Lcl Scaling", DataType::kLclScaling, kOne, kAnimatable);
    setup.Declare(node.Visibility, "Visibility", DataType::kVisibility, 1.0, kAnimatable);
}

}  // namespace zntkit
