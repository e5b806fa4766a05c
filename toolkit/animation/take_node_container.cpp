// An object's takes. How its properties and channels stay in step is in property_channels.cpp.
#include "toolkit/animation/take_node_container.h"

#include <algorithm>

#include "toolkit/animation/curve_node.h"
#include "toolkit/core/error.h"

namespace zntkit {
namespace {

// The first take of a name keeps it, as a walk through the list would find.
template <class Indices, class Takes>
Indices IndexByName(const Takes& takes) {
    // The keys are views of names that the takes own, so the map is good only while those takes
    // live. For takes named A, B, A it holds A at 0 and B at 1.
    Indices indices;
    for (std::size_t index = 0; index < takes.size(); ++index)
        indices.try_emplace(std::string_view(takes[index]->GetName()), static_cast<int>(index));
    return indices;
}

// The first code of every owner's error table is its take-node error.
constexpr int kTakeNodeError = 0;
constexpr char kIndexOutOfRange[] = "Index out of range";
constexpr char kNoSuchTakeNode[] = "Take node does not exist";

}  // namespace

void KFbxTakeNodeContainer::Construct(const KFbxObject* source) {
    KFbxObject::Construct(source);
    // Takes that are present once the base has run include the default one, so nothing is deferred
    // then. Either way index 0 counts as a take and can be current.
    default_take_deferred_ = Takes().empty();
    current_take_ = 0;
}

void KFbxTakeNodeContainer::Destruct(bool recursive, bool dependents) {
    // The links point at curves that the takes own, so they are undone while those curves still
    // exist.
    UnlinkAllCurves();
    if (animation_) {
        animation_->takes.clear();
        animation_->indices.clear();
    }
    default_take_deferred_ = false;
    current_take_ = kNoTake;
    KFbxObject::Destruct(recursive, dependents);
}

void KFbxTakeNodeContainer::Copy(const KFbxTakeNodeContainer& other) {
    if (&other == this) return;
    CopyBase(other);
    TakeList copies;
    for (const auto& take : other.Takes()) {
        copies.push_back(std::make_unique<KFbxTakeNode>(*take));
    }
    // An object without animation that copies another without takes skips this and allocates
    // nothing. One that has animation goes on even with no copies, since its old takes must go.
    if (animation_ || !copies.empty()) {
        // The index is built before anything is swapped, so running out of memory here leaves the
        // old takes and their index together. Its keys survive the swap because each take stays
        // where it is on the heap.
        Animation::Indices indices = IndexByName<Animation::Indices>(copies);
        Animation& animation = EditAnimation();
        animation.takes.swap(copies);
        animation.indices.swap(indices);
    }
    default_take_deferred_ = other.default_take_deferred_;
    current_take_ = other.current_take_;
}

void KFbxTakeNodeContainer::ReportTakeError(const char* text) const {
    if (take_error_) take_error_->SetLastError(kTakeNodeError, text);
}

void KFbxTakeNodeContainer::MakeDeferredTake() {
    if (!default_take_deferred_) return;
    AppendTake(std::make_unique<KFbxTakeNode>(kDefaultTakeName));
    // Cleared only after the append, so that a throw leaves the take deferred and a later call
    // tries again.
    default_take_deferred_ = false;
}

void KFbxTakeNodeContainer::AppendTake(std::unique_ptr<KFbxTakeNode> take) {
    Animation& animation = EditAnimation();
    // Read before the move empties the pointer. The view stays valid because the take itself
    // doesn't move, even when the vector grows.
    const std::string_view name = take->GetName();
    animation.takes.push_back(std::move(take));
    try {
        animation.indices.try_emplace(name, static_cast<int>(animation.takes.size() - 1));
    } catch (...) {
        animation.takes.pop_back();
        throw;
    }
}

KFbxTakeNode* KFbxTakeNodeContainer::PeekTake(int index) const {
    const auto takes = Takes();
    return IsValidIndex(index, takes.size()) ? takes[index].get() : nullptr;
}

KFCurveNode* KFbxTakeNodeContainer::PeekRoot(int index) const {
    const KFbxTakeNode* take = PeekTake(index);
    return take ? take->FindKFCurveNode() : nullptr;
}

int KFbxTakeNodeContainer::FindTakeIndex(const char* name) const {
    if (!name) return kNoTake;
    const std::string_view wanted = name;
    // While the default take is deferred the list is empty, so its name is the only one that can
    // match.
    if (default_take_deferred_) return wanted == kDefaultTakeName ? 0 : kNoTake;
    // Names are unique, and the current take is nearly always the one that is asked for.
    if (const KFbxTakeNode* current = PeekTake(current_take_); current && current->HasName(wanted)) {
        return current_take_;
    }
    if (!animation_) return kNoTake;
    const auto found = animation_->indices.find(wanted);
    return found == animation_->indices.end() ? kNoTake : found->second;
}

KFbxTakeNode* KFbxTakeNodeContainer::GetTakeNode(int index) {
    // Only index 0 can stand for a take that is counted but not yet made. On a new object 0 makes
    // the default take, while 1 reports an error.
    if (index == 0) MakeDeferredTake();
    KFbxTakeNode* take = PeekTake(index);
    if (!take) ReportTakeError(kNoSuchTakeNode);
    return take;
}

const char* KFbxTakeNodeContainer::GetTakeNodeName(int index) const {
    // Answers from the constant, so that asking for the name doesn't make the take.
    if (index == 0 && default_take_deferred_) return kDefaultTakeName;
    if (const KFbxTakeNode* take = PeekTake(index)) return take->GetName();
    ReportTakeError(kNoSuchTakeNode);
    return nullptr;
}

bool KFbxTakeNodeContainer::SetCurrentTakeNode(const char* name) {
    const int index = FindTakeIndex(name);
    current_take_ = index == kNoTake ? 0 : index;
    if (index == kNoTake) ReportTakeError("Unknown take node name");
    return index != kNoTake;
}

bool KFbxTakeNodeContainer::SetCurrentTakeNode(int index) {
    // The count includes a deferred default take, so index 0 is accepted without making it.
    const bool valid = IsValidIndex(index, GetTakeNodeCount());
    current_take_ = valid ? index : 0;
    if (!valid) ReportTakeError(kIndexOutOfRange);
    return valid;
}

KFbxTakeNode* KFbxTakeNodeContainer::CreateTakeNode(const char* name) {
    if (!name) return nullptr;
    if (FindTakeIndex(name) != kNoTake) {
        ReportTakeError("Take node already exists");
        return nullptr;
    }
    // The default take must exist first: it has to occupy index 0, and it is what the new take is
    // copied from. On a new object, creating "Walk" gives "Default" at 0 and "Walk" at 1.
    MakeDeferredTake();
    const TakeList& takes = EditAnimation().takes;
    // The list is empty here only when no default take was deferred either; the new take then
    // starts without channels and becomes take 0.
    AppendTake(takes.empty() ? std::make_unique<KFbxTakeNode>(name)
                             : std::make_unique<KFbxTakeNode>(*takes.front(), name));
    return takes.back().get();
}

KFbxTakeNode* KFbxTakeNodeContainer::AddDefaultTakeNode() {
    // Null, with an error reported, when a take of that name exists or is still deferred; take 0
    // becomes current all the same.
    KFbxTakeNode* take = CreateTakeNode(kDefaultTakeName);
    current_take_ = 0;
    return take;
}

bool KFbxTakeNodeContainer::RemoveTakeNode(int index) {
    if (index == 0 || !PeekTake(index)) {
        ReportTakeError(index == 0 ? "Cannot remove default take node" : kIndexOutOfRange);
        return false;
    }
    // A current take that lies further on moves down with the rest.
    if (index <= current_take_) --current_take_;
    Animation::Indices& indices = animation_->indices;
    // The entry goes before the take does, because its key is a view of the take's name.
    if (const auto named = indices.find(std::string_view(PeekTake(index)->GetName()));
        named != indices.end() && named->second == index)
        indices.erase(named);
    // Later takes move down one place when the vector closes the gap, so their indices follow:
    // after removing 1, the entries 2 and 3 become 1 and 2.
    for (auto& [name, later] : indices)
        if (later > index) --later;
    animation_->takes.erase(animation_->takes.begin() + index);
    return true;
}

bool KFbxTakeNodeContainer::GetAnimationInterval(KTime& start, KTime& stop) {
    // Looks without making a deferred take or a missing root, either of which has no keys to
    // offer, so the answer is then false.
    const KFCurveNode* root = PeekRoot(current_take_);
    return root && root->GetAnimationInterval(start, stop);
}

}  // namespace zntkit
