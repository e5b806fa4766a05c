#include "toolkit/readers/fbx/v6/properties.h"

#include "toolkit/readers/fbx/common/properties.h"

namespace zntkit::fbx6 {
namespace {

constexpr char kAttributeLetter = 'N';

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
    const bool newer = file.FieldGetInstanceCount("Properties70") > 0;
    const FieldScope field{file, newer ? "Properties70" : "Properties60"};
    if (!field) return false;
    if (const BlockScope block{file})
        ReadProperties(context, object, newer ? fbx::PropertyLayout::k70 : fbx::PropertyLayout::k60, marked);
    fbx::ReadObjectFlags(file, object);
    return true;
}

std::optional<KFbxBlob> ReadBlob(fbx::ReadContext& context) {
    const int size = context.file.FieldReadInt();
    std::vector<std::uint8_t> bytes;
    const auto append = [&](std::span<const std::uint8_t> chunk) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        return true;
    };
    if (!fbx::ReadBinaryChunks(context, size, append)) return std::nullopt;

    const std::int64_t missing = std::max(size, 0) - std::ssize(bytes);
    if (missing > context.file.GetFileSize() - context.padding_bytes) {
        fbx::FailChunk(context);
        return std::nullopt;
    }
    context.padding_bytes += missing;
    KFbxBlob blob(size);
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(blob.GetModifiableData()));
    return blob;
}

}  // namespace zntkit::fbx6
