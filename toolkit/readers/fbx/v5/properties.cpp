/*
 * Fills an object's properties from the two forms that files use. In the "Properties" block the
 * object's existing properties lead, and each looks up the field with its own name. "UserProperty"
 * fields work the other way round: each one creates a property, whose name, type, value and limits
 * all come from the file.
 */
#include "toolkit/readers/fbx/v5/properties.h"

#include <limits>

#include "toolkit/core/ascii.h"
#include "toolkit/readers/fbx/common/properties.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx5 {
namespace {

constexpr int kFirstPropertiesVersion = 100;

// Animatable properties are left out, as are pairs of doubles and dates.
bool IsKeptInBlock(const KFbxPropertyHandle& property) {
    const KFbxValueKind kind = property.GetValueKind();
    // The value of an animatable property is the default of its channel.
    return !property.GetFlag(PropertyFlag::kAnimatable) && kind != eValueDouble2 && kind != eValueDateTime;
}

// Fields that match no property are never visited, so unknown names in the block do no more than
// go unread.
void ReadPropertyFields(fbx::ReadContext& context, const KFbxPropertyHandle& root) {
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        if (!IsKeptInBlock(property)) continue;
        if (const FieldScope field{context.file, property.GetName()})
            fbx::ReadPropertyValue(context, property);
    }
}

// The category of the type decides how "Value" is read. A type outside these categories keeps the
// value that the property was created with.
void ReadUserValue(KFbx& file, KFbxTypeHandle type, const KFbxPropertyHandle& property) {
    switch (KFbxPropertyHandle::GetValueCategory(type)) {
        case ValueCategory::kBool: property.Set(fbx::ReadNamedBool(file, "Value")); break;
        case ValueCategory::kReal: property.Set(file.FieldReadNamedDouble("Value")); break;
        case ValueCategory::kInteger: property.Set(file.FieldReadNamedInt("Value")); break;
        case ValueCategory::kVector: fbx::ReadNamedDouble3Into(file, "Value", property); break;
        case ValueCategory::kColor:
            if (const auto value = fbx::ReadNamedDouble3(file, "Value")) {
                // The file gives three components for a colour, while the property takes four, so
                // alpha is set to 1.
                const auto [red, green, blue] = KFbxColor(*value).ToDouble3();
                property.Set(KFbxDouble4{red, green, blue, 1.0});
            }
            break;
        default: break;
    }
}

void ReadUserProperty(fbx::ReadContext& context, KFbxObject& object) {
    constexpr double kUnlimited = std::numeric_limits<double>::infinity();
    KFbx& file = context.file;
    KString name = file.FieldReadNamedString("Name", "UserProp");
    const char* const type_name = file.FieldReadNamedString("Type");
    // The type becomes part of the name, except for vectors: "Speed" of type "Integer" is created
    // as "Speed (Integer)", while a "Vector" in any letter case stays "Speed".
    if (!ascii::EqualsNoCase(type_name, "Vector")) name += KString(" (") + type_name + ")";

    const KFbxTypeHandle type = fbx::FindDataType(context, type_name);
    const auto property =
        KFbxPropertyHandle::CreateOnObject(&object, name.CStr(), type, file.FieldReadNamedString("Label"));
    if (!property.IsValid()) return;
    property.ModifyFlag(PropertyFlag::kUser | PropertyFlag::kAnimatable, true);
    ReadUserValue(file, type, property);
    // A missing bound becomes infinite, so a property with only "Min" has no upper limit.
    property.SetLimits(file.FieldReadNamedDouble("Min", -kUnlimited),
                       file.FieldReadNamedDouble("Max", kUnlimited));
}

}  // namespace

bool ReadProperties(fbx::ReadContext& context, KFbxObject& object) {
    KFbx& file = context.file;
    // By position, since nulls, markers and skeletons have been through the field before.
    const FieldScope field{file, "Properties", 0};
    if (!field) return true;
    const BlockScope block{file};
    if (!block) return true;
    file.FieldListRewind();
    // A block of a lower version is passed over, and the properties keep their values.
    if (file.FieldReadNamedInt("Version") < kFirstPropertiesVersion) return true;
    ReadPropertyFields(context, object.RootProperty);
    // Both sets of properties share the one block. The attribute must already be connected to the
    // object, or its fields are not read.
    if (const auto* attribute = object.GetSrc<KFbxNodeAttribute>())
        ReadPropertyFields(context, attribute->RootProperty);
    return true;
}

void ReadUserProperties(fbx::ReadContext& context, KFbxObject& object) {
    while (const FieldScope field{context.file, "UserProperty"}) {
        // A field without a block creates nothing, and the loop goes on to the next one.
        if (const BlockScope block{context.file}) ReadUserProperty(context, object);
    }
}

}  // namespace zntkit::fbx5
