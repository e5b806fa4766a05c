#include "toolkit/readers/fbx/common/templates.h"

#include "toolkit/object/property/blob.h"

namespace zntkit::fbx {
namespace {

// A rough size of a property of its own, for the allowance of copies.
constexpr std::int64_t kPropertyBytes = 512;

// The flags of `candidates` that the property doesn't just take from its class.
PropertyFlags OwnFlags(const KFbxPropertyHandle& property, PropertyFlags candidates) {
    PropertyFlags own = PropertyFlag::kNone;
    for (PropertyFlags flag = 1; flag <= candidates; flag <<= 1) {
        if ((candidates & flag) && property.IsFlagInheritStateZero(flag)) own |= flag;
    }
    return own;
}

}  // namespace

bool TemplateMap::Add(KFbxClassId class_id, Owned<KFbxObject> object) {
    if (!class_id.IsValid() || !object) return false;
    std::vector<Override> overrides = FindOverrides(*object);
    const std::int64_t copy_bytes = EstimateCopyBytes(class_id, overrides, *object->GetManager());
    templates_.try_emplace(class_id.GetRecord(),
                           Template{std::move(object), std::move(overrides), copy_bytes});
    return true;
}

std::int64_t TemplateMap::EstimateCopyBytes(KFbxClassId class_id, std::span<const Override> overrides,
                                            KFbxManager& manager) {
    const Owned<KFbxObject> plain(manager.CreateObject(class_id, ""));
    std::int64_t bytes = 0;
    for (const Override& override : overrides) {
        // Those that an object of the class doesn't have until the template gives them.
        if (!plain || !plain->RootProperty.FindHierarchical(override.name.CStr()).IsValid())
            bytes += kPropertyBytes;
        if (override.property.GetValueKind() == eValueString) {
            bytes += override.property.Get<KString>().GetLength();
        } else if (override.property.GetValueKind() == eValueBlob) {
            bytes += override.property.Get<KFbxBlob>().GetSize();
        }
    }
    return bytes;
}

std::vector<TemplateMap::Override> TemplateMap::FindOverrides(const KFbxObject& object) {
    std::vector<Override> overrides;
    const KFbxPropertyHandle& root = object.RootProperty;
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        const bool sets_value = property.GetValueInheritType() == InheritType::kOverridden;
        const PropertyFlags own_flags = OwnFlags(property, PropertyFlag::kAll);
        if (!sets_value && own_flags == PropertyFlag::kNone) continue;
        const KFbxPropertyHandle parent = property.GetParent();
        overrides.push_back({property, property.GetHierarchicalName(),
                             parent.IsRoot() ? KString() : parent.GetHierarchicalName(), sets_value,
                             own_flags});
    }
    return overrides;
}

void TemplateMap::Apply(const Override& source, const KFbxPropertyHandle& root) {
    const KFbxPropertyHandle target = root.FindHierarchical(source.name.CStr());
    if (!target.IsValid()) {
        const auto parent =
            source.parent_name.IsEmpty() ? root : root.FindHierarchical(source.parent_name.CStr());
        if (parent.IsValid()) KFbxPropertyHandle::CreateFrom(parent, source.property);
        return;
    }
    if (source.sets_value && !target.IsValueModified()) target.CopyValue(source.property);

    const PropertyFlags wanted = source.property.GetFlags();
    const PropertyFlags differing = (wanted ^ target.GetFlags()) & source.own_flags;
    const PropertyFlags changed = differing & ~OwnFlags(target, differing);
    if (changed & wanted) target.ModifyFlag(changed & wanted, true);
    if (changed & ~wanted) target.ModifyFlag(changed & ~wanted, false);
}

std::int64_t TemplateMap::EstimateCopyBytes(const KFbxObject& object) const {
    const auto found = templates_.find(object.GetRuntimeClassId().GetRecord());
    return found == templates_.end() ? 0 : found->second.copy_bytes;
}

bool TemplateMap::ApplyPropertyTemplate(KFbxObject* object) const {
    const auto found = object ? templates_.find(object->GetRuntimeClassId().GetRecord()) : templates_.end();
    if (found == templates_.end()) return false;
    for (const Override& source : found->second.overrides) {
        Apply(source, object->RootProperty);
    }
    return true;
}

}  // namespace zntkit::fbx
