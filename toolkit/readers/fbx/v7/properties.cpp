/*
 * Supplies the two functions through which kDialect lets the common code read the properties and
 * the binary data of version 7.
 */
#include "toolkit/readers/fbx/v7/properties.h"

#include "toolkit/readers/fbx/common/binary_payload.h"
#include "toolkit/readers/fbx/common/properties.h"

namespace zntkit::fbx7 {
namespace {

void ReadProperties70(fbx::ReadContext& context, KFbxObject& object) {
    const FieldBlock block{context.file, "Properties70"};
    if (!block) return;
    while (const FieldScope entry{context.file, "P"}) {
        const fbx::PropertyLine line = fbx::ReadPropertyLine(context, fbx::PropertyLayout::k70);
        // Dropped before the lookup, so a line without a valid type creates no property, and the
        // loop goes on with the next entry.
        if (!line.type.IsValid()) continue;
        // A property that the object already has takes the file's value; one is created just for a
        // name that it lacks.
        const KFbxPropertyHandle existing = object.RootProperty.FindHierarchical(line.name);
        fbx::ReadPropertyContent(context, line,
                                 existing.IsValid() ? existing : fbx::CreateProperty(object, line));
    }
}

}  // namespace

bool ReadObjectProperties(fbx::ReadContext& context, KFbxObject& object) {
    ReadProperties70(context, object);
    fbx::ReadObjectFlags(context.file, object);
    return true;
}

std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context) {
    return fbx::ReadBlob(context, fbx::NegativeBlobSize::kRefused);
}

}  // namespace zntkit::fbx7
