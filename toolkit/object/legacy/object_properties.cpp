/*
 * Keeps an object's list of properties: creates them under unused names, finds them and removes
 * them. RemoveProperty looks up the index; DestroyPropertyAt has RemovePropertyAt take the
 * property off the list, then releases or disconnects it. Unless it is a reference itself, a
 * property takes the properties it feeds with it, here and in other objects, so one removal can
 * shorten the list by several entries. Hooks may delete the property on the way, hence the Watch
 * tested between the steps.
 */
#include "toolkit/core/numbers.h"
#include "toolkit/object/legacy/object.h"
#include "toolkit/object/legacy/property.h"

namespace zntkit {

KProperty* KObject::GetProperty(int index) const {
    return IsValidIndex(index, properties_.size()) ? properties_[index] : nullptr;
}

int KObject::IndexOf(const KProperty* property) const {
    const auto found = std::find(properties_.begin(), properties_.end(), property);
    return found == properties_.end() ? -1 : static_cast<int>(found - properties_.begin());
}

KProperty* KObject::FindProperty(TextView name) const {
    for (KProperty* property : properties_) {
        if (name == property->GetName()) return property;
    }
    return nullptr;
}

int KObject::GetAnimatableCount() const {
    const auto is_animatable = [](const KProperty* property) { return property->IsAnimatable(); };
    return static_cast<int>(std::count_if(properties_.begin(), properties_.end(), is_animatable));
}

KProperty* KObject::GetAnimatable(int index) const {
    for (KProperty* property : properties_) {
        // The index counts animatable properties alone: in a list of plain, animatable,
        // animatable, index 1 answers the third.
        if (property->IsAnimatable() && index-- == 0) return property;
    }
    return nullptr;
}

KProperty* KObject::CreateProperty(TextView name, KPropertyType type, const KDataType* data_type,
                                   bool user_property, bool animatable, KPlug* source, bool return_existing) {
    // References are exempt, so CreateReferenceProperty isn't stopped here on an object without
    // animation.
    if (animatable && type != KPropertyType::kReference && HasCapability(kCapabilityNoAnimation))
        return nullptr;
    KString unique_name = std::string_view(name);
    // Tries "Size", then "Size 0", "Size 1" and so on until a name is free. With return_existing
    // the first match is answered, which is the property with exactly the given name, whatever its
    // type.
    for (int counter = 0; KProperty* existing = unique_name.IsValid() ? FindProperty(unique_name) : nullptr;
         ++counter) {
        if (return_existing) return existing;
        unique_name = KString(name) + ' ' + counter;
    }
    KProperty* property = KProperty::Create(type, *this, unique_name, data_type, animatable, source);
    if (property) property->SetFlag(KProperty::PropertyFlag::kUser, user_property);
    return property;
}

KProperty* KObject::CreateReferenceProperty(KProperty* target, const char* name) {
    if (!target || target->GetTypeNumber() == KPropertyType::kObject) return nullptr;
    const KObject* target_owner = target->GetOwner();
    // Without a given name, target "Size" of owner "cube" yields "cube.Size"; with no owner it is
    // ".Size".
    const KString reference_name =
        name ? name : KString(target_owner ? target_owner->GetName() : "") + '.' + target->GetName();
    KProperty* reference = CreateProperty(reference_name, KPropertyType::kReference, nullptr,
                                          target->IsUserProperty(), true, target);
    if (!reference) return nullptr;
    // The property can exist without being connected to its target; such a reference is removed
    // again.
    if (!reference->IsConnectedSrc(target)) {
        RemovePropertyIfAnimatable(reference);
        return nullptr;
    }
    reference->SetFlag(KProperty::PropertyFlag::kNamedReference, name != nullptr);
    reference->SetRange(target->GetRangeMin(), target->GetRangeMax());
    return reference;
}

KProperty* KObject::CreatePropertyLike(const KProperty* model) {
    if (!model) return nullptr;
    const bool user = model->IsUserProperty();
    // A user property's type follows from its data type; the others pass on their type number and
    // no data type.
    const KDataType* data_type = user ? model->GetDataType() : nullptr;
    const KPropertyType type = user ? KProperty::GetTypeNumberOfDataType(data_type) : model->GetTypeNumber();
    KProperty* property = CreateProperty(model->GetName(), type, data_type, user, model->IsAnimatable(),
                                         model->GetFirstSourceProperty());
    if (property) property->SetRange(model->GetRangeMin(), model->GetRangeMax());
    return property;
}

void KObject::AddProperty(KProperty* property) {
    // A property gets in only if this object is already its parent, and only once.
    if (!property || property->GetParent() != this || IndexOf(property) >= 0) return;
    OnPropertyListChange(KChangeCode::kAddingProperty, *property);
    properties_.push_back(property);
    OnPropertyListChange(KChangeCode::kAddedProperty, *property);
}

bool KObject::RemovePropertyAt(int index) {
    KProperty* property = GetProperty(index);
    if (!property) return false;
    const Watch alive(property);
    OnPropertyListChange(KChangeCode::kRemovingProperty, *property);
    // References are found through the property's destinations, so they must go before
    // DestroyPropertyAt cuts those.
    if (alive) RemoveReferencesTo(property);
    // Not by index: references within this object have just left the list.
    if (alive && std::erase(properties_, property) > 0)
        OnPropertyListChange(KChangeCode::kRemovedProperty, *property);
    return true;
}

bool KObject::DestroyPropertyAt(int index) {
    KProperty* property = GetProperty(index);
    const Watch alive(property);
    if (!RemovePropertyAt(index)) return false;
    // A property that isn't owned, or that outlives its Release, still loses its connections. Each
    // of these calls can delete it, so `alive` is tested anew.
    if (alive && property->IsOwned()) property->Release();
    if (alive) alive->DisconnectAllSrc();
    if (alive) alive->DisconnectAllDst();
    return true;
}

void KObject::RemoveProperty(KProperty* property) {
    DestroyPropertyAt(IndexOf(property));
}

void KObject::RemovePropertyIfAnimatable(KProperty* property) {
    // IndexOf comes first: null or another object's property gives -1 and is never dereferenced.
    if (IndexOf(property) >= 0 && property->IsAnimatable()) RemoveProperty(property);
}

void KObject::DestroyAllProperties() {
    // Destroying one property may take others along. If index 4 of 5 goes together with one more,
    // the count is 3 and the next visit is at 2.
    VisitFromLast([this] { return GetPropertyCount(); }, [this](int index) { DestroyPropertyAt(index); });
}

void KObject::RemoveReferencesTo(KProperty* property) {
    if (!property || property->IsReference() || property->HasPlugFlag(Flag::kFiltered)) return;
    const Watch alive(property);
    // A deleted property counts as having 0 destinations, which ends the visits.
    VisitFromLast([&] { return alive ? property->GetDstCount() : 0; },
                  [property](int index) {
                      auto* reference = dynamic_cast<KProperty*>(property->GetDst(index));
                      KObject* owner = reference ? reference->GetOwner() : nullptr;
                      if (!owner) return;
                      // Two plain properties that feed each other would otherwise remove each other for ever.
                      if (!reference->IsReference()) Disconnect(property, reference);
                      // This leads back to RemoveReferencesTo for the removed property: a true
                      // reference stops there, while a plain one goes on to what it feeds.
                      owner->RemoveProperty(reference);
                  });
}

}  // namespace zntkit
