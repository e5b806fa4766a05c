// "Properties60" blocks, and the "Properties70" blocks that the last files of version 6 have.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx6 {

// The block of a model may hold the properties of the node's attribute too, some of them marked as such.
enum class AttributeProperties { kAdmitted, kSkipped };

// The property block, then the object's flags. False, with nothing read, when there is no block.
bool ReadPropertiesAndFlags(fbx::ReadContext& context, KFbxObject& object, AttributeProperties marked);
inline bool ReadPropertiesAndFlags(fbx::ReadContext& context, KFbxObject& object) {
    return ReadPropertiesAndFlags(context, object, AttributeProperties::kAdmitted);
}

// A size below zero gives an empty blob.
std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context);

}  // namespace zntkit::fbx6
