/*
 * Keeps import options as properties below RootProperty, with a side map of label records beside
 * them. AddProperty creates a property and applies its default and state, while GetPropertyInfo
 * makes the record when it is first asked for. Adding a property again or removing it drops the
 * record, so labels don't outlive the setting they were made for.
 */
#include "toolkit/io/import/settings/io_settings.h"

namespace zntkit {

void KFbxIOSettings::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    // As a group, the root is written to XML without a type or a value.
    RootProperty.ModifyFlag(PropertyFlags{SettingFlag::kGroup} | PropertyFlag::kHidden, true);
    if (const auto* original = KFbxObjectCast<KFbxIOSettings>(source)) infos_ = original->infos_;
}

KFbxObject* KFbxIOSettings::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxIOSettings& clone) {
        if (type == CloneType::kCopy) clone.CopyBase(*this);
    });
}

KFbxPropertyHandle KFbxIOSettings::GetProperty(const char* path) const {
    const TextView names = path;
    constexpr std::string_view kRoot = kRootName;
    if (names.starts_with(kRoot)) {
        if (names.size() == kRoot.size()) return RootProperty;
        // "IOSRoot|Import" is searched for as "Import": seven characters of root name and one
        // separator are skipped. A name that merely begins like the root's, such as "IOSRootX", is
        // left whole.
        if (names[kRoot.size()] == KFbxHierarchicalSeparator[0]) path += kRoot.size() + 1;
    }
    return RootProperty.FindHierarchical(path);
}

KFbxIOSettingsPropertyInfo& KFbxIOSettings::GetPropertyInfo(const KFbxPropertyHandle& property) {
    const auto [place, is_new] = infos_.try_emplace(property.GetId());
    // The property's label is copied only when the record is new, so a label changed in the record
    // later is kept.
    if (is_new) place->second.labels[KFbxIOSettingsPropertyInfo::kEnglish] = property.GetLabel();
    return place->second;
}

KFbxPropertyHandle KFbxIOSettings::AddPropertyGroup(const KFbxPropertyHandle& parent, const char* name,
                                                    KFbxTypeHandle type, const char* label,
                                                    SettingState state) {
    // The null default makes AddProperty skip setting a value.
    const KFbxPropertyHandle group = AddProperty(parent, name, type, label, nullptr, eValueUndefined, state);
    group.ModifyFlag(SettingFlag::kGroup, true);
    return group;
}

KFbxPropertyHandle KFbxIOSettings::AddProperty(const KFbxPropertyHandle& parent, const char* name,
                                               KFbxTypeHandle type, const char* label,
                                               const void* default_value, KFbxValueKind default_kind,
                                               SettingState state) {
    const KFbxPropertyHandle property = KFbxPropertyHandle::Create(parent, name, type, label);
    if (default_value) property.Set(default_value, default_kind);
    // The state is phrased positively and the flags negatively, hence the negations. All three
    // flags are set or cleared each time, so a reused property doesn't keep old ones.
    property.ModifyFlag(PropertyFlag::kHidden, !state.visible);
    property.ModifyFlag(PropertyFlag::kNotSavable, !state.saved);
    property.ModifyFlag(SettingFlag::kDisabled, !state.enabled);
    // A reused property may have a record with earlier labels. Without it, the next
    // GetPropertyInfo starts again from the current label.
    infos_.erase(property.GetId());
    return property;
}

void KFbxIOSettings::PropertyRemoved(const KFbxPropertyHandle& property) {
    infos_.erase(property.GetId());
    KFbxObject::PropertyRemoved(property);
}

}  // namespace zntkit
