/*
 * Turns one field of a property block into a typed property in three steps: read the line's texts,
 * create the property, then take its flags and value. All steps draw on the values of the same
 * field in sequence, so they must run in that order and each must consume exactly its share. The
 * data type found from the line's names fixes the property created, and the property's own kind
 * then decides how the values are read. Types found by name are kept in the context for the lines
 * that follow.
 */
#include "toolkit/readers/fbx/common/properties.h"

#include <algorithm>

#include "toolkit/object/property/date_time.h"
#include "toolkit/object/property/distance.h"

namespace zntkit::fbx {
namespace {

constexpr char kUserLetter = 'U';

struct FlagLetter {
    char letter;
    PropertyFlags flag;
};

constexpr FlagLetter kFlagLetters[] = {
    {'A', PropertyFlag::kAnimatable},
    {kUserLetter, PropertyFlag::kUser},
    {'+', PropertyFlag::kAnimated},
};

KFbxTypeHandle FindRegisteredType(ReadContext& context, const char* name) {
    const auto known = context.data_types.find(std::string_view(name));
    if (known != context.data_types.end()) return known->second;
    // A miss is stored as well, as an invalid handle, so an unknown name costs one search however
    // many properties use it.
    return context.data_types[name] = context.manager.FindDataTypeByName(name);
}

KFbxTypeHandle FindDataType(ReadContext& context, const char* registered_name, const char* built_in_name) {
    const KFbxTypeHandle registered = FindRegisteredType(context, registered_name);
    // The more specific name is looked up among the registered types only; the built-in fallback
    // goes by the general name.
    return registered.IsValid() ? registered : KFbxTypeHandle::GetDataTypeByName(built_in_name);
}

bool HasValue(KFbxTypeHandle type) {
    return type != DataType::kAction && type != DataType::kEvent && type != DataType::kCompound;
}

// Reads as many numbers from the current field as the tuple has components.
template <class Tuple>
void ReadTuple(KFbx& file, const KFbxPropertyHandle& property) {
    Tuple tuple;
    file.FieldReadDoubles(tuple);
    property.Set(tuple);
}

void ReadMatrix(KFbx& file, const KFbxPropertyHandle& property) {
    KFbxDouble44 matrix;
    // The sixteen numbers come row by row.
    for (KFbxDouble4& row : matrix) {
        file.FieldReadDoubles(row);
    }
    property.Set(matrix);
}

void ReadEnumItems(KFbx& file, const KFbxPropertyHandle& property) {
    for (std::string_view rest = file.FieldReadString(); !rest.empty();) {
        const std::string_view item = rest.substr(0, rest.find('~'));
        property.AddEnumValue(KString(item).CStr());
        // For "Low~High" the first pass drops "Low~". The second item has no separator after it,
        // so its size plus one would be 5 with only 4 characters left; the minimum keeps the
        // removal within the text and ends the loop.
        rest.remove_prefix(std::min(item.size() + 1, rest.size()));
    }
}

void ReadUserValue(ReadContext& context, const KFbxPropertyHandle& property) {
    KFbx& file = context.file;
    switch (KFbxPropertyHandle::GetValueCategory(property.GetDataType())) {
        case ValueCategory::kBool:
        case ValueCategory::kReal:
        case ValueCategory::kInteger:
            // A user property of these kinds has its value, minimum and maximum in a row, so the
            // value must be read first.
            ReadPropertyValue(context, property);
            property.SetMinLimit(file.FieldReadDouble());
            property.SetMaxLimit(file.FieldReadDouble());
            break;
        case ValueCategory::kEnum: {
            // The items come after the value that picks one of them.
            const int index = file.FieldReadInt();
            ReadEnumItems(file, property);
            property.Set(index);
            break;
        }
        default: ReadPropertyValue(context, property);
    }
}

}  // namespace

PropertyLine ReadPropertyLine(ReadContext& context, PropertyLayout layout) {
    KFbx& file = context.file;
    const char* const name = file.FieldReadString();
    const char* const type_name = file.FieldReadString();
    // Only the newer layout has this value, and reading it from the older one would swallow the
    // flags. It may be empty: for "Lcl Translation", "Lcl Translation", "", "A" the type name
    // serves for both lookups.
    const char* const specific_name = layout == PropertyLayout::k70 ? file.FieldReadString() : "";
    return {name, FindDataType(context, *specific_name ? specific_name : type_name, type_name),
            file.FieldReadString()};
}

KFbxTypeHandle FindDataType(ReadContext& context, const char* name) {
    return FindDataType(context, name, name);
}

KFbxPropertyHandle CreateProperty(KFbxObject& object, const PropertyLine& line) {
    const std::string_view name = line.name;
    // The last separator counts, so "A|B|C" is the child "C" of "A|B". The parent must have been
    // created already, by a template or an earlier line; otherwise the result is invalid and
    // ReadPropertyContent ignores it.
    const std::size_t separator = name.rfind(KFbxHierarchicalSeparator);
    if (separator == std::string_view::npos)
        return KFbxPropertyHandle::CreateOnObject(&object, line.name, line.type, "", false);
    const KFbxPropertyHandle parent =
        object.RootProperty.FindHierarchical(KString(name.substr(0, separator)).CStr());
    if (!parent.IsValid()) return {};
    return KFbxPropertyHandle::Create(parent, line.name + separator + 1, line.type, "", false);
}

void ReadPropertyContent(ReadContext& context, const PropertyLine& line, const KFbxPropertyHandle& property) {
    if (!property.IsValid()) return;
    const PropertyFlags flags = property.GetFlags();
    for (const auto& [letter, flag] : kFlagLetters) {
        const bool wanted = line.HasFlag(letter);
        // Letters work both ways: a missing one clears its flag. With the flags "U", a property
        // that was animatable becomes a user property and stops being animatable. Flags outside
        // the table stay as they are.
        if (wanted != ((flags & flag) != 0)) property.ModifyFlag(flag, wanted);
    }
    // Actions, events and compounds are complete with their flags; nothing more is taken from the
    // field.
    if (!HasValue(line.type)) return;
    line.HasFlag(kUserLetter) ? ReadUserValue(context, property) : ReadPropertyValue(context, property);
}

void ReadPropertyValue(ReadContext& context, const KFbxPropertyHandle& property) {
    KFbx& file = context.file;
    switch (property.GetValueKind()) {
        case eValueBool: property.Set(file.FieldReadInt() != 0); break;
        case eValueInt:
        case eValueEnum: property.Set(file.FieldReadInt()); break;
        case eValueFloat: property.Set(file.FieldReadFloat()); break;
        case eValueDouble: property.Set(file.FieldReadDouble()); break;
        case eValueDouble2: ReadTuple<KFbxDouble2>(file, property); break;
        case eValueDouble3: ReadTuple<KFbxDouble3>(file, property); break;
        case eValueDouble4: ReadTuple<KFbxDouble4>(file, property); break;
        case eValueMatrix44: ReadMatrix(file, property); break;
        case eValueString: property.Set(file.FieldReadString()); break;
        case eValueTime: property.Set(file.FieldReadTime()); break;
        // The braces matter: they guarantee that the number is read before the unit, whereas
        // arguments in parentheses may be evaluated in either order.
        case eValueDistance: property.Set(KFbxDistance{file.FieldReadFloat(), file.FieldReadString()}); break;
        case eValueDateTime:
            // A text that doesn't parse as a date leaves the property with the value it had.
            if (KFbxDateTime date; date.FromString(file.FieldReadString())) property.Set(date);
            break;
        case eValueBlob:
            // A dialect without a blob reader leaves the property alone, as does a blob that can't
            // be read.
            if (!context.dialect.blocks.read_blob) break;
            if (const std::optional<KFbxBlob> blob = context.dialect.blocks.read_blob(context))
                property.Set(*blob);
            break;
        case eValueUndefined:
        case eValueReference: break;
    }
}

void ReadObjectFlags(KFbx& file, KFbxObject& object) {
    constexpr std::uint32_t kRuntimeFlags = 0xFFF00000;
    // Without the field the object keeps its flags unchanged.
    if (const FieldScope field{file, "ObjectFlags"}) {
        object.SetObjectFlags((object.GetObjectFlags() & kRuntimeFlags) |
                              static_cast<std::uint32_t>(file.FieldReadInt()));
    }
}

}  // namespace zntkit::fbx
