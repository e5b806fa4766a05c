// How an object comes to belong to a document.

#include "toolkit/core/scope_exit.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/object.h"

namespace zntkit {
namespace {

// SetDocument is virtual, so it spreads by recursion; below this depth a work list takes over.
constexpr int kMaxSpreadDepth = 32;

void AppendSourcesWithoutDocument(const KFbxPropertyHandle& property, std::vector<KFbxObject*>& sources) {
    for (int i = 0, count = property.GetSrcCount(); i < count; ++i) {
        const KFbxPropertyHandle source = property.GetSrc(nullptr, i);
        KFbxObject* owner = source.IsRoot() ? source.GetOwner() : nullptr;
        if (owner && !owner->GetDocument<KFbxObject>()) sources.push_back(owner);
    }
}

// The list is complete before the first join, so the walk over the connections does not run while
// joins change them. An object connected to two properties is listed twice.
std::vector<KFbxObject*> FindSourcesWithoutDocument(const KFbxPropertyHandle& root) {
    std::vector<KFbxObject*> sources;
    AppendSourcesWithoutDocument(root, sources);
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        AppendSourcesWithoutDocument(property, sources);
    }
    return sources;
}

// Asks again, since an earlier join may have reached the object by another path after it was
// listed. This also ends a cycle of sources.
void JoinUnlessInDocument(KFbxObject* object, KFbxObject* document) {
    if (!object->GetDocument<KFbxObject>()) object->SetDocument(document);
}

}  // namespace

// Null takes the object out of its document and does not spread. An object in another document is
// refused rather than moved; one already in this document spreads again, which brings in sources
// connected since.
bool KFbxObject::SetDocument(KFbxObject* document) {
    const KFbxObject* current = GetDocument<KFbxObject>();
    if (!document) return RootProperty.DisconnectDstObject(current);
    if (current ? current != document : !RootProperty.ConnectDstObject(document)) return false;
    SpreadDocument(document);
    return true;
}

// Calls SetDocument on each source, which comes back here for that source's own sources. Calls 1
// to 31 of a chain recurse; the 32nd sets up a work list, and calls below it only add to that list
// and return, so the stack stops growing.
void KFbxObject::SpreadDocument(KFbxObject* document) {
    const std::vector<KFbxObject*> sources = FindSourcesWithoutDocument(RootProperty);
    KFbxManager::DocumentSpread& spread = manager_->document_spread_;
    // Puts back the depth and the deferred pointer on every exit, exceptions included, so no later
    // spread adds to a list that is gone.
    const ScopeExit restore([&spread, before = spread] { spread = before; });
    if (++spread.depth < kMaxSpreadDepth) {
        for (KFbxObject* source : sources) {
            JoinUnlessInDocument(source, document);
        }
        return;
    }

    std::vector<std::pair<KFbxObject*, KFbxObject*>> work;
    if (!spread.deferred) spread.deferred = &work;
    // Pushed in reverse because the list is taken from its end: sources A, B go in as B, A, and A
    // comes out first, as in the recursion.
    for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
        spread.deferred->emplace_back(*source, document);
    }
    while (!work.empty()) {
        const auto [object, its_document] = work.back();
        work.pop_back();
        JoinUnlessInDocument(object, its_document);
    }
}

bool KFbxObject::ConnectNotify(const KFbxConnectionNotify& notify) {
    using State = KFbxConnectionNotify::State;
    if (notify.state == State::kConnecting || notify.state == State::kDisconnecting) IncrementUpdateId();

    const bool became_source = notify.state == State::kConnected &&
                               notify.direction == KFbxConnectionNotify::Direction::kAskedOnDestination &&
                               *notify.source == RootProperty && notify.destination->IsRoot();
    if (KFbxObject* owner = became_source ? notify.destination->GetOwner() : nullptr) {
        KFbxObject* document =
            owner->IsA(BuiltInClass::KFbxDocument) ? owner : owner->GetDocument<KFbxObject>();
        // The result is dropped: an object that already has another document keeps it.
        if (document) SetDocument(document);
    }
    return true;
}

// Documents refuse to contain each other, so the walk ends.
KFbxObject* KFbxObject::FindRootDocument() const {
    // A document that is in no other is its own root; a plain object in none gives null.
    KFbxObject* root = IsA(BuiltInClass::KFbxDocument) ? const_cast<KFbxObject*>(this) : nullptr;
    for (auto* outer = GetDocument<KFbxObject>(); outer; outer = outer->GetDocument<KFbxObject>()) {
        root = outer;
    }
    return root;
}

const char* KFbxObject::GetSceneTakeName() const {
    const KFbxObject* scene = GetScene<KFbxObject>();
    return scene ? scene->GetCurrentTakeName() : nullptr;
}

KFbxPeripheral* KFbxObject::GetPeripheral() const {
    const KFbxObject* document = GetDocument<KFbxObject>();
    return document ? document->GetPeripheral() : nullptr;
}

void KFbxObject::AnnounceRename() {
    for (int i = 0; KFbxObject* scene = RootProperty.GetDstObjectByClass(BuiltInClass::KFbxScene, i); ++i) {
        scene->SourceRenamed(*this);
    }
}

}  // namespace zntkit
