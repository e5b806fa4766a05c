// Pages, structure, creation and animation of a property handle.
#include "toolkit/object/property/property_handle.h"

#include <vector>

#include "toolkit/object/object.h"
#include "toolkit/object/property/property_page.h"

namespace zntkit {
namespace {

// The flags that describe a property rather than its use, and so go with a copy.
constexpr PropertyFlags kCopiedFlags = 0x1F;

void Detach(const KFbxPropertyHandle& property) {
    if (property.GetPage()->FindConnectionPoint(property.GetId())) {
        property.DisconnectAllSrc();
        property.DisconnectAllDst();
    }
    if (KFbxObject* owner = property.GetOwner()) owner->PropertyRemoved(property);
}

void CopyDefinition(const KFbxPropertyHandle& source, const KFbxPropertyHandle& copy) {
    const KFbxPropertyEntry* entry = source.GetPage()->FindEntry(source.GetId());
    if (!entry) return;
    copy.SetLabel(source.GetLabel().CStr());
    if (entry->minimum) copy.SetMinLimit(entry->minimum->GetData(), entry->kind);
    if (entry->maximum) copy.SetMaxLimit(entry->maximum->GetData(), entry->kind);
    for (int index = 0; index < source.GetEnumCount(); ++index)
        copy.AddEnumValue(source.GetEnumValue(index));
    copy.SetUserTag(entry->user_tag);
}

}  // namespace

KFbxPropertyHandle KFbxPropertyHandle::CreateInstancePage(const KFbxPropertyHandle& template_root) {
    if (!template_root.page_) return CreateTypePage("", eValueUndefined);
    return {template_root.page_->CreateInstance().release(), kRootPropertyId};
}

KFbxPropertyHandle KFbxPropertyHandle::CreateTypePage(const char* name, KFbxValueKind kind) {
    return {KFbxPropertyPage::Create(name, kind).release(), kRootPropertyId};
}

void KFbxPropertyHandle::DestroyPage() {
    if (IsRoot()) KFbxPropertyPage::Destroy(std::exchange(page_, nullptr));
}

bool KFbxPropertyHandle::PushToParent() const {
    if (IsRoot()) page_->PushToParent();
    return IsRoot();
}

void KFbxPropertyHandle::SetOwner(KFbxObject* owner) const {
    if (page_) page_->SetOwner(owner);
}

KFbxObject* KFbxPropertyHandle::GetOwner() const {
    return page_ ? page_->GetOwner() : nullptr;
}

KFbxObject* KFbxPropertyHandle::GetTemplateOwner() const {
    const KFbxPropertyPage* template_page = page_ ? page_->GetTemplate() : nullptr;
    return template_page ? template_page->GetOwner() : nullptr;
}

KFbxPropertyHandle KFbxPropertyHandle::GetParent() const {
    return {page_, IsValid() ? page_->GetParentId(id_) : kNoPropertyId};
}

KFbxPropertyHandle KFbxPropertyHandle::GetChild() const {
    return {page_, IsValid() ? page_->GetChildId(id_) : kNoPropertyId};
}

KFbxPropertyHandle KFbxPropertyHandle::GetSibling() const {
    return {page_, IsValid() ? page_->GetSiblingId(id_) : kNoPropertyId};
}

KFbxPropertyHandle KFbxPropertyHandle::GetFirstDescendant() const {
    return {page_, IsValid() ? page_->GetFirstDescendantId(id_) : kNoPropertyId};
}

KFbxPropertyHandle KFbxPropertyHandle::GetNextDescendant(const KFbxPropertyHandle& previous) const {
    return {page_, IsValid() ? page_->GetNextDescendantId(id_, previous.id_) : kNoPropertyId};
}

KFbxPropertyHandle KFbxPropertyHandle::FindChild(const char* name, bool case_sensitive) const {
    return FindChildOfDataType(name, {}, case_sensitive);
}

KFbxPropertyHandle KFbxPropertyHandle::FindChildOfDataType(const char* name, KFbxTypeHandle type,
                                                           bool case_sensitive) const {
    if (!IsValid()) return {page_, kNoPropertyId};
    return {page_, page_->FindChildByName(id_, TextView(name), type, case_sensitive)};
}

KFbxPropertyHandle KFbxPropertyHandle::FindHierarchical(const char* name, const char* separators,
                                                        bool case_sensitive) const {
    if (!IsValid()) return {page_, kNoPropertyId};
    return {page_,
            page_->FindByHierarchicalName(id_, TextView(name), {}, case_sensitive, TextView(separators))};
}

void KFbxPropertyHandle::BeginCreateOrFind() const {
    if (page_) page_->SetBatchOpen(true);
}

void KFbxPropertyHandle::EndCreateOrFind() const {
    if (page_) page_->SetBatchOpen(false);
}

KFbxPropertyHandle KFbxPropertyHandle::AddChild(const KFbxPropertyHandle& parent, const char* name,
                                                KFbxTypeHandle type, const char* label) {
    if (!parent.IsValid()) return {};
    const KFbxPropertyHandle child(parent.page_, parent.page_->AddOfType(parent.id_, name, type));
    if (!child.IsValid()) return child;
    if (label) child.SetLabel(label);
    if (KFbxObject* owner = child.GetOwner()) owner->PropertyAdded(child);
    return child;
}

KFbxPropertyHandle KFbxPropertyHandle::Create(const KFbxPropertyHandle& parent, const char* name,
                                              KFbxTypeHandle type, const char* label, bool find_first,
                                              bool* found) {
    const KFbxPropertyHandle existing = find_first ? parent.FindChild(name) : KFbxPropertyHandle();
    if (found) *found = existing.IsValid();
    return existing.IsValid() ? existing : AddChild(parent, name, type, label);
}

KFbxPropertyHandle KFbxPropertyHandle::CreateOnObject(KFbxObject* object, const char* name,
                                                      KFbxTypeHandle type, const char* label, bool find_first,
                                                      bool* found) {
    return Create(object ? object->RootProperty : KFbxPropertyHandle(), name, type, label, find_first, found);
}

KFbxPropertyHandle KFbxPropertyHandle::CreateFrom(const KFbxPropertyHandle& parent,
                                                  const KFbxPropertyHandle& source, bool find_first) {
    if (!source.IsValid()) return {};
    bool found = false;
    const KFbxPropertyHandle copy =
        Create(parent, source.GetNameAsString().CStr(), source.GetDataType(), "", find_first, &found);
    if (found || !copy.IsValid()) return copy;

    CopyDefinition(source, copy);
    copy.ModifyFlag(source.GetFlags() & kCopiedFlags, true);
    copy.CopyValue(source);
    return copy;
}

void KFbxPropertyHandle::Destroy() {
    if (!IsValid()) return;
    Detach(*this);
    DestroyPage();
}

void KFbxPropertyHandle::DestroyDescendants() const {
    for (KFbxPropertyHandle property = GetFirstDescendant(); property.IsValid();
         property = GetNextDescendant(property)) {
        Detach(property);
    }
}

KString KFbxPropertyHandle::GetNameAsString() const {
    const KFbxObject* owner = IsRoot() ? GetOwner() : nullptr;
    return owner ? owner->GetName() : GetName();
}

KString KFbxPropertyHandle::GetHierarchicalName() const {
    std::vector<const char*> ancestors;
    for (KFbxPropertyHandle parent = GetParent(); parent.IsValid() && !parent.IsRoot();
         parent = parent.GetParent()) {
        ancestors.push_back(parent.GetName());
    }
    std::string name;
    for (auto ancestor = ancestors.rbegin(); ancestor != ancestors.rend(); ++ancestor)
        name.append(*ancestor).append(KFbxHierarchicalSeparator);
    return name.append(GetNameAsString().View());
}

KFCurveNode* KFbxPropertyHandle::GetKFCurveNode(bool create, const char* take_name) const {
    KFbxObject* owner = IsValid() ? GetOwner() : nullptr;
    if (!owner) return nullptr;
    KFCurveNode* node = owner->FindPropertyCurveNode(*this, take_name);
    return node || !create ? node : CreateKFCurveNode(take_name);
}

KFCurveNode* KFbxPropertyHandle::CreateKFCurveNode(const char* take_name) const {
    KFbxObject* owner = IsValid() ? GetOwner() : nullptr;
    return owner ? owner->CreatePropertyCurveNode(*this, take_name) : nullptr;
}

KFCurve* KFbxPropertyHandle::GetKFCurve(const char* channel, const char* take_name) const {
    KFbxObject* owner = IsValid() ? GetOwner() : nullptr;
    return owner ? owner->FindPropertyCurve(*this, channel, take_name) : nullptr;
}

}  // namespace zntkit
