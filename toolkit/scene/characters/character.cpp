/*
 * Keeps a character's table of body-part links in step with its connections. A node reaches the
 * table along two paths: a call to SetCharacterLink, or a connection to a link property, which
 * ConnectNotify hands to FollowLinkProperty. Both end in PutNode, which files the node with the
 * holder, kind and index that ClearLinkedNode needs to empty that same slot later. The input is
 * kept as a property's source, and its type is worked out from that object on demand.
 */
#include "toolkit/scene/characters/character.h"

#include <cstdint>

#include "toolkit/core/numbers.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/characters/node_slot.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/only_source.h"

namespace zntkit {
namespace {

CharacterInputType InputTypeOf(const KFbxObject* object) {
    if (KFbxObjectCast<KFbxCharacter>(object)) return CharacterInputType::kCharacter;
    if (KFbxObjectCast<KFbxControlSetPlug>(object)) return CharacterInputType::kControlSet;
    return CharacterInputType::kNone;
}

// Neither the flags nor the auxiliary nodes beyond the first.
void CopyControlSet(KFbxControlSet& copy, const KFbxControlSet& original) {
    copy.SetType(original.GetType());
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        if (KFbxControlSetLink link; original.GetControlSetLink(id, &link)) copy.SetControlSetLink(id, link);
    }
    for (int id = 0; id < kEffectorCount; ++id) {
        if (KFbxControlSetEffector effector; original.GetEffector(id, &effector))
            copy.SetEffector(id, effector);
        if (KFbxNode* node = nullptr; original.GetEffectorAux(id, &node, 1)) copy.SetEffectorAux(id, node, 1);
    }
}

}  // namespace

void KFbxCharacter::Construct(const KFbxObject* source) {
    KFbxConstraint::Construct(source);
    DeclareProperties();
}

void KFbxCharacter::Destruct(bool recursive, bool dependents) {
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        // Passing false resets the table entry, name and offsets included, without touching the
        // sources of the link property.
        SetCharacterLink(id, {}, false);
    }
    control_set_.Reset();
    KFbxConstraint::Destruct(recursive, dependents);
}

void KFbxCharacter::PutNode(int id, KFbxNode* node) {
    PutNodeInSlot(links_[id].node, {this, CharacterLinkKind::kCharacter, id, 0}, node);
}

void KFbxCharacter::ClearLinkedNode(CharacterLinkKind kind, int index, int sub_index) noexcept {
    if (kind == CharacterLinkKind::kCharacter) {
        // Only the pointer goes. A link that also has a name is still present afterwards.
        links_[index].node = nullptr;
    } else {
        control_set_.GetSlot(kind, index, sub_index) = nullptr;
    }
}

bool KFbxCharacter::SetCharacterLink(int id, const KFbxCharacterLink& link, bool update_property) {
    if (!IsValidIndex(id, kCharacterNodeCount)) return false;
    PutNode(id, link.node);
    KFbxNode* node = links_[id].node;
    links_[id] = link;
    // Assigning the whole link overwrites the slot that PutNode has just filled, so the slot's own
    // result is put back. The property below gets that node too, which keeps table and property in
    // agreement.
    links_[id].node = node;
    if (update_property) SetOnlySource(link_properties_[id], node);
    return true;
}

bool KFbxCharacter::GetCharacterLink(int id, KFbxCharacterLink* link) const {
    // A name alone makes a link present, so the caller may get a link whose node is null.
    if (!IsValidIndex(id, kCharacterNodeCount) || !links_[id].IsPresent()) return false;
    if (link) *link = links_[id];
    return true;
}

void KFbxCharacter::SetInput(CharacterInputType type, KFbxObject* object) {
    // Without the test for kNone, an object of neither type would pass, since InputTypeOf gives
    // kNone for it as well. kActor never matches.
    if (type == CharacterInputType::kNone || type != InputTypeOf(object)) return;
    SetOnlySource(input_, object);
    SetOnlySource(type == CharacterInputType::kCharacter ? input_character_ : input_control_set_, object);
}

CharacterInputType KFbxCharacter::GetInputType() const {
    return InputTypeOf(GetInputObject());
}

bool KFbxCharacter::ConnectNotify(const KFbxConnectionNotify& notify) {
    using State = KFbxConnectionNotify::State;
    if (notify.direction != KFbxConnectionNotify::Direction::kAskedOnDestination)
        return KFbxConstraint::ConnectNotify(notify);

    // Connecting whole objects joins their root properties. A source that is some other property
    // yields null here and is never taken for a node or an input.
    KFbxObject* source = notify.source->IsRoot() ? notify.source->GetOwner() : nullptr;
    // Changes that can't be made are announced too, so the connection itself is asked.
    const bool connected = notify.destination->IsConnectedSrcProperty(*notify.source);
    if (*notify.destination == RootProperty) {
        if (notify.state == State::kConnectRequest && connected) return false;
        if (notify.state == State::kConnected && connected) AdoptInput(source);
    } else if (KFbxNode* node = KFbxObjectCast<KFbxNode>(source); node && connected) {
        if (notify.state == State::kConnected) FollowLinkProperty(*notify.destination, node);
        // This state is announced while the connection still exists, so `connected` can still be
        // true and the slot is emptied in time.
        if (notify.state == State::kDisconnecting) FollowLinkProperty(*notify.destination, nullptr);
    }
    return KFbxConstraint::ConnectNotify(notify);
}

void KFbxCharacter::AdoptInput(KFbxObject* source) {
    if (const auto* plug = KFbxObjectCast<KFbxControlSetPlug>(source)) control_set_.FromPlug(*plug);
    SetInput(InputTypeOf(source), source);
}

void KFbxCharacter::FollowLinkProperty(const KFbxPropertyHandle& property, KFbxNode* node) {
    // Undoes the tag given in DeclareProperties. The subtraction is done in 64 bits so that it
    // can't overflow, and a property whose tag gives no valid id is ignored.
    const std::int64_t id = std::int64_t{property.GetUserTag()} - kFirstSlotTag;
    if (IsValidIndex(id, kCharacterNodeCount)) PutNode(static_cast<int>(id), node);
}

void KFbxCharacter::Copy(const KFbxCharacter& other) {
    if (&other == this) return;
    CopyBase(other);
    SetInput(other.GetInputType(), other.GetInputObject());
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        // The nodes themselves are shared, not cloned. Links that the other character lacks keep
        // their present values here.
        if (other.links_[id].IsPresent()) SetCharacterLink(id, other.links_[id]);
    }
    CopyControlSet(control_set_, other.control_set_);
}

KFbxObject* KFbxCharacter::Clone(KFbxObject* container, CloneType type) const {
    if (type != CloneType::kCopy) return nullptr;
    return CloneObject(*this, container, type, [this](KFbxCharacter& clone) { clone.Copy(*this); });
}

}  // namespace zntkit
