#include "toolkit/object/legacy/object.h"
#include "toolkit/object/legacy/object_list.h"
#include "toolkit/object/legacy/property.h"

namespace zntkit {
namespace {

bool IsListed(KPlug& plug, const KCloneLists& lists) {
    KObject* root = KObject::GetRootObject(plug);
    return root && std::any_of(lists.begin(), lists.end(), [root](const KGenericObjectList* list) {
               return list && list->FindByFullName(root->GetFullName()).IsValid();
           });
}

// Working backwards with one position keeps the moved connections in order, after the clone's own.
void MoveSources(KPlug& model, KPlug& clone, const KCloneLists& lists) {
    const KPlug::Watch alive(&model);
    const KObject* root = KObject::GetRootObject(model);
    const auto* clone_object = dynamic_cast<KObject*>(&clone);
    const int position = clone.GetSrcCount();
    VisitFromLast([&] { return alive ? model.GetSrcCount() : 0; },
                  [&](int index) {
                      KPlug* source = model.GetSrc(index);
                      if (root && !root->AllowsRemovalBy(source)) return;
                      if (IsListed(*source, lists) || clone.IsConnectedSrc(source) ||
                          (clone_object && !clone_object->AcceptsSource(source))) {
                          KPlug::Disconnect(source, &model);
                      } else {
                          source->ReplaceDst(&model, &clone, position);
                      }
                  });
}

void MoveDestinations(KPlug& model, KPlug& clone, const KCloneLists& lists) {
    const KPlug::Watch alive(&model);
    const KPlug::Watch clone_alive(&clone);
    const auto* clone_object = dynamic_cast<KObject*>(&clone);
    const int position = clone.GetDstCount();
    VisitFromLast([&] { return alive && clone_alive ? model.GetDstCount() : 0; },
                  [&](int index) {
                      KPlug* destination = model.GetDst(index);
                      if (destination->IsA(KPlugTypeId::kEntity)) return;
                      if (IsListed(*destination, lists) || clone.IsConnectedDst(destination) ||
                          (clone_object && !clone_object->AcceptsPlug(destination))) {
                          KPlug::Disconnect(&model, destination);
                      } else {
                          destination->ReplaceSrc(&model, &clone, position);
                      }
                  });
}

}  // namespace

void KObject::Copy(const KObject& other, std::uint32_t flags) {
    if (!CanCopyFrom(other)) return;
    if (flags & kCopyValues) CopyValues(other);
    if (flags & kCopyValuesAlt) CopyValuesAlt(other);
    if (flags & kCopyAnimatables) CreateAnimatablesLike(other);
    if (flags & kCopyAnimatedValues) CopyAnimatedValues(other);
}

void KObject::CopyValues(const KObject& other) {
    CopyMatching(other, &KProperty::CallSecondHook);
}

void KObject::CopyValuesAlt(const KObject& other) {
    CopyMatching(other, &KProperty::OnCopyAlt);
}

void KObject::CopyMatching(const KObject& other, void (KProperty::*hook)(const KProperty&)) {
    if (!CanCopyFrom(other)) return;
    for (int index = 0; index < std::min(GetPropertyCount(), other.GetPropertyCount()); ++index) {
        KProperty* mine = properties_[index];
        const KProperty& theirs = *other.properties_[index];
        if (mine->IsUserProperty() || theirs.IsUserProperty()) continue;
        if (TextView(mine->GetName()) != theirs.GetName()) mine = FindProperty(theirs.GetName());
        if (mine) (mine->*hook)(theirs);
    }
}

void KObject::CopyAnimatedValues(const KObject& other) {
    if (!CanCopyFrom(other)) return;
    for (const KProperty* theirs : other.properties_) {
        KProperty* mine = theirs->IsAnimatable() ? FindProperty(theirs->GetName()) : nullptr;
        if (mine && mine->IsAnimatable()) mine->CallSecondHook(*theirs);
    }
}

void KObject::CreateAnimatablesLike(const KObject& other) {
    if (&other == this) return;
    for (const KProperty* model : other.properties_) {
        if (model->IsAnimatable()) CreatePropertyLike(model);
    }
}

bool KObject::CloneInto(KObject& target, std::uint32_t flags, KCloneReceiver* receiver,
                        const KCloneLists& lists) {
    if (flags & kCloneValues) target.CopyValues(*this);
    if ((flags & (kCloneDestinations | kCloneSources | kCloneResetState)) && state_ != 0) SetStateFlags(0);
    if (flags & kCloneDestinations) RetargetConnections(RetargetMode::kDestinations, target, lists);
    if (flags & kCloneSources) RetargetConnections(RetargetMode::kSources, target, lists);
    if (!(flags & kCloneHandOver)) return flags & kCloneValues;

    const KString name = target.name_;
    const KString name_space = target.name_space_;
    target.OnCloned(receiver);
    target.AddCapability(kCapabilityCloned);
    KObjectList clones;
    clones.Add(target.GetHandle());
    if (receiver) receiver->TakeClones(clones);
    SetNameSpace(name_space);
    SetName(name);
    return true;
}

bool KObject::RetargetConnections(RetargetMode mode, KObject& target, const KCloneLists& lists) {
    if (&target == this) return true;
    const auto move = mode == RetargetMode::kSources ? MoveSources : MoveDestinations;
    move(*this, target, lists);
    // A copy of the list, since a reference that loses its source leaves it.
    for (KProperty* property : std::vector(properties_)) {
        if (IndexOf(property) < 0 || property->HasPlugFlag(Flag::kFiltered)) continue;
        if (KProperty* counterpart = target.FindProperty(property->GetName()))
            move(*property, *counterpart, lists);
    }
    return true;
}

}  // namespace zntkit
