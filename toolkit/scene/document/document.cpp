/*
 * Manages a document's place among nested documents, its information object and its takes. Both
 * ways into another document, SetDocument and a connection request seen by ConnectNotify, use
 * IsWithin to keep the nesting free of circles. Take names are read from the member containers on
 * each query, while take descriptions lie in a deque with a table of pointers into it. The path
 * function at the end climbs from document to document and relies on that climb coming to an end.
 */
#include "toolkit/scene/document/document.h"

#include <string>
#include <unordered_set>

#include "toolkit/animation/take_node_container.h"
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/document/document_info.h"

namespace zntkit {
namespace {

// Same order as Error, from kTake to kOffloadFailed.
constexpr const char* kErrorMessages[] = {
    "Take error.",
    "KFbx object is null.",
    "KFbx object is already owned by the Document.",
    "KFbx object does not belong to the Document.",
    "There is no Off-load peripheral associated to the Document.",
    "Failed to off-load one or more objects.",
};

}  // namespace

KFbxDocument::KFbxDocument() : error_(kErrorMessages) {}

void KFbxDocument::Construct(const KFbxObject* source) {
    KFbxCollection::Construct(source);
    info_ = KFbxDocumentInfo::Create(GetManager(), "");
    const auto* original = KFbxObjectCast<KFbxDocument>(source);
    // The new document keeps its own information object and takes over only the contents, so
    // destroying one document's information leaves the other's intact.
    if (info_ && original && original->info_) *info_.Get() = *original->info_.Get();
}

bool KFbxDocument::ConstructProperties(bool force) {
    PropertySetup(*this, force).Declare(SourceObject, "SourceObject", DataType::kObject);
    KFbxCollection::ConstructProperties(force);
    return true;
}

void KFbxDocument::Destruct(bool recursive, bool dependents) {
    // The information is no member, so it is destroyed here explicitly, before the base class
    // tears down the rest.
    SetDocumentInfo(nullptr);
    KFbxCollection::Destruct(recursive, dependents);
}

KFbxObject* KFbxDocument::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxDocument& clone) {
        if (type == CloneType::kCopy) clone.CopyTakes(*this);
    });
}

// Climbs from this document through all its parents until outer turns up. A document counts as
// within itself. With A in B and B in C, A is within C: B is queued first, then its parent C
// matches.
bool KFbxDocument::IsWithin(const KFbxObject& outer) const {
    if (&outer == this) return true;
    // Spares the climb for every member that is no document, and for a document that holds none.
    if (!outer.IsA(KFbxDocument::ClassId) || !outer.GetSrc<KFbxDocument>()) return false;

    std::vector<const KFbxDocument*> pending{this};
    std::unordered_set<const KFbxDocument*> seen;
    while (!pending.empty()) {
        const KFbxDocument* document = pending.back();
        pending.pop_back();
        for (const KFbxDocument* parent : document->Destinations<KFbxDocument>()) {
            if (parent == &outer) return true;
            // A document can be reached through several parents; the set keeps it from being
            // climbed twice.
            if (seen.insert(parent).second) pending.push_back(parent);
        }
    }
    return false;
}

bool KFbxDocument::SetDocument(KFbxObject* parent) {
    const auto* parent_document = KFbxObjectCast<KFbxDocument>(parent);
    // Tested before the disconnection below, so a refused move leaves the document where it was.
    if (parent_document && parent_document->IsWithin(*this)) return false;
    const bool left = RootProperty.DisconnectDstObject(GetDocument());
    if (!parent) return left;
    // Asked on the source, because a connection asked on the destination would come back here.
    return RootProperty.IsConnectedDstObject(parent) || RootProperty.ConnectDstObject(parent);
}

bool KFbxDocument::ConnectNotify(const KFbxConnectionNotify& notify) {
    // Only requests to connect something to the root property, that is new members, are examined;
    // all else goes straight to the base class.
    if (notify.state == KFbxConnectionNotify::State::kConnectRequest && *notify.destination == RootProperty) {
        const KFbxPropertyHandle& source = *notify.source;
        if (notify.direction == KFbxConnectionNotify::Direction::kAskedOnDestination &&
            RootProperty.IsConnectedSrcProperty(source)) {
            return false;
        }
        // A root property stands for its whole object. IsWithin is also true for the document
        // itself, so it cannot become its own member.
        if (source.IsRoot() && source.GetOwner() && IsWithin(*source.GetOwner())) return false;
    }
    return KFbxCollection::ConnectNotify(notify);
}

KFbxDocumentInfo* KFbxDocument::GetDocumentInfo() const {
    return info_.Get();
}

void KFbxDocument::SetDocumentInfo(KFbxDocumentInfo* info) {
    KFbxDocumentInfo* previous = info_.Get();
    info_ = info;
    // The pointer is replaced first, so info_ no longer refers to the object being destroyed.
    // Setting the same object again destroys nothing.
    if (previous && previous != info) previous->Destroy();
}

void KFbxDocument::Clear() {
    SetDocumentInfo(nullptr);
}

void KFbxDocument::FillTakeNameArray(std::vector<KString>& names) const {
    names.clear();
    HookSet<std::string_view> seen;
    for (const KFbxTakeNodeContainer* member : Sources<KFbxTakeNodeContainer>()) {
        for (int i = 0; i < member->GetTakeNodeCount(); ++i) {
            const TextView name = member->GetTakeNodeName(i);
            // Members with the takes A, B and B, C give A, B, C.
            if (seen.insert(name).second) names.emplace_back(name);
        }
    }
}

bool KFbxDocument::IsExistingTakeName(TextView name) const {
    for (const KFbxTakeNodeContainer* member : Sources<KFbxTakeNodeContainer>()) {
        for (int i = 0; i < member->GetTakeNodeCount(); ++i) {
            if (name.compare(TextView(member->GetTakeNodeName(i))) == 0) return true;
        }
    }
    return false;
}

bool KFbxDocument::SetCurrentTakeName(TextView name) {
    current_take_name_ = name;
    bool all_have_it = true;
    for (KFbxTakeNodeContainer* member : Sources<KFbxTakeNodeContainer>()) {
        // The &= does not short-circuit, so members after a failing one are still switched. A
        // document without such members succeeds.
        all_have_it &= member->SetCurrentTakeNode(GetCurrentTakeName());
    }
    if (!all_have_it) {
        error_.SetLastError(Error::kTake, "Not all nodes have a take node called " + current_take_name_);
    }
    return all_have_it;
}

KFbxTakeInfo* KFbxDocument::GetTakeInfo(TextView name) const {
    const auto found = take_infos_by_name_.find(name);
    return found != take_infos_by_name_.end() ? found->second : nullptr;
}

bool KFbxDocument::SetTakeInfo(const KFbxTakeInfo& info) {
    if (!IsExistingTakeName(info.name)) return false;
    if (KFbxTakeInfo* stored = GetTakeInfo(info.name)) {
        *stored = info;
    } else {
        AppendTakeInfo(info);
    }
    return true;
}

KFbxTakeInfo& KFbxDocument::AppendTakeInfo(const KFbxTakeInfo& info) {
    KFbxTakeInfo& stored = take_infos_.emplace_back(info);
    // A deque does not move its elements when it grows at the end, so the stored pointers stay
    // valid; a vector would break them. try_emplace leaves an existing entry alone, so the first
    // description of a name stays the one that is found.
    take_infos_by_name_.try_emplace(stored.name, &stored);
    return stored;
}

void KFbxDocument::CopyTakes(const KFbxDocument& other) {
    // Clears before reading, so other must be a different document. Appending anew makes the table
    // point into this document's own deque.
    ClearTakes();
    current_take_name_ = other.current_take_name_;
    for (const KFbxTakeInfo& info : other.take_infos_) {
        AppendTakeInfo(info);
    }
}

void KFbxDocument::ClearTakes() {
    current_take_name_.Clear();
    // The table goes first because its values point into take_infos_.
    take_infos_by_name_.clear();
    take_infos_.clear();
}

KString KFbxObjectGetDocumentPath(const KFbxObject& object) {
    if (!object.IsA(KFbxDocument::ClassId) && !object.GetDocument()) return {};
    std::vector<const KFbxObject*> chain;
    for (const KFbxObject* link = &object; link; link = link->GetDocument()) {
        chain.push_back(link);
    }
    std::string path;
    // The chain was gathered from the inside out, so it is read backwards: Lamp in Set in Film
    // gives "Film::Set::Lamp". Unnamed outermost documents add no separator, but an unnamed one
    // further in leaves "::::".
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        if (!path.empty()) path += "::";
        path += (*link)->GetNameOnly().View();
    }
    return path;
}

}  // namespace zntkit
