// The pieces from which each version builds its reader of property blocks.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// The texts that precede the value of a property. They are good until the current block is left.
struct PropertyLine {
    bool HasFlag(char letter) const { return flags.find(letter) != std::string_view::npos; }

    const char* name;     // "Parent|Child" for a child
    KFbxTypeHandle type;  // invalid when the file names an unknown one
    std::string_view flags;
};

// The layout of version 7 has a second, more specific type name.
enum class PropertyLayout { k60, k70 };
PropertyLine ReadPropertyLine(ReadContext& context, PropertyLayout layout);

// The registered data type of that name, or else the built-in one; invalid when there is neither.
KFbxTypeHandle FindDataType(ReadContext& context, const char* name);

// Adds the line's property to the object. Invalid when its parent doesn't exist.
KFbxPropertyHandle CreateProperty(KFbxObject& object, const PropertyLine& line);
// Takes the line's flags, then the value and, for a user property, the limits or the names of the items.
void ReadPropertyContent(ReadContext& context, const PropertyLine& line, const KFbxPropertyHandle& property);
// The next values of the current field, in the form that the property's own kind asks for.
void ReadPropertyValue(ReadContext& context, const KFbxPropertyHandle& property);

// "ObjectFlags", which replace the object's low twenty flags.
void ReadObjectFlags(KFbx& file, KFbxObject& object);

}  // namespace zntkit::fbx
