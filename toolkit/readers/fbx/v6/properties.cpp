/*
 * Reads a property block line by line into an object and, if that is a node, into the node's
 * attribute as well. The attribute therefore has to be set on the node before the block is read.
 */
#include "toolkit/readers/fbx/v6/properties.h"

#include "toolkit/readers/fbx/common/binary_payload.h"
#include "toolkit/readers/fbx/common/properties.h"

namespace zntkit::fbx6 {
namespace {

constexpr char kAttributeLetter = 'N';

// The flag chooses the owner, but an unmarked line still finds a property that only the attribute
// has. If neither has it, the property is created on the owner: the node for an unmarked line, the
// attribute for a marked one.
KFbxPropertyHandle FindOrCreate(KFbxObject& object, KFbxObject* attribute, const fbx::PropertyLine& line) {
    KFbxObject& owner = attribute && line.HasFlag(kAttributeLetter) ? *attribute : object;
    KFbxPropertyHandle property = owner.RootProperty.FindHierarchical(line.name);
    if (!property.IsValid() && attribute) property = attribute->RootProperty.FindHierarchical(line.name);
    return property.IsValid() ? property : fbx::CreateProperty(owner, line);
}

void ReadProperties(fbx::ReadContext& context, KFbxObject& object, fbx::PropertyLayout layout,
                    AttributeProperties marked) {
    const KFbxNode* const node = KFbxObjectCast<KFbxNode>(&object);
    KFbxObject* const attribute = node ? node->GetNodeAttribute() : nullptr;
    while (const FieldScope field{context.file, "Property"}) {
        const fbx::PropertyLine line = fbx::ReadPropertyLine(context, layout);
        if (!line.type.IsValid() ||
            (marked == AttributeProperties::kSkipped && line.HasFlag(kAttributeLetter)))
            continue;
        fbx::ReadPropertyContent(context, line, FindOrCreate(object, attribute, line));
    }
}

}  // namespace

bool ReadPropertiesAndFlags(fbx::ReadContext& context, KFbxObject& object, AttributeProperties marked) {
    KFbx& file = context.file;
    // If an object has both blocks, only "Properties70" is read.
    const bool newer = file.FieldGetInstanceCount("Properties70") > 0;
    const FieldScope field{file, newer ? "Properties70" : "Properties60"};
    if (!field) return false;
    // The block scope ends with this statement, so the flags are read after the block is closed,
    // and also when the field has no block.
    if (const BlockScope block{file})
        ReadProperties(context, object, newer ? fbx::PropertyLayout::k70 : fbx::PropertyLayout::k60, marked);
    fbx::ReadObjectFlags(file, object);
    return true;
}

std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context) {
    return fbx::ReadBlob(context, fbx::NegativeBlobSize::kEmpty);
}

}  // namespace zntkit::fbx6
