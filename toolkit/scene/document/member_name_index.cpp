/*
 * Looks members up in a map sorted by name and rank, which a lookup first extends with the members
 * connected since the last one. A second map leads from a member to its entry, so leaving and
 * renaming need no search by name.
 */
#include "toolkit/scene/document/member_name_index.h"

#include "toolkit/core/scope_exit.h"
#include "toolkit/object/object.h"

namespace zntkit {

KFbxObject* MemberNameIndex::Find(const KFbxObject& collection, TextView name) {
    CatchUp(collection);
    // No rank is below 0, so this bound is the name's earliest entry: of ("a", 2) and ("a", 5) it
    // gives the first.
    const auto first = entries_.lower_bound({KString(name), 0});
    return first != entries_.end() && first->first.first == name ? first->second.Get() : nullptr;
}

void MemberNameIndex::CatchUp(const KFbxObject& collection) {
    // An exception halfway could leave a member without its entry, so both maps are then dropped.
    ScopeExit start_over([this] { Reset(); });
    while (KFbxObject* member = collection.RootProperty.GetSrcObjectByClass(member_class_, indexed_count_)) {
        if (const auto [slot, is_new] = entry_of_member_.try_emplace(member); is_new) {
            slot->second = entries_.try_emplace({member->GetNameString(), next_rank_++}, member).first;
        }
        ++indexed_count_;
    }
    start_over.Dismiss();
}

void MemberNameIndex::OnLeft(const KFbxObject& member) noexcept {
    const auto slot = entry_of_member_.find(&member);
    if (slot == entry_of_member_.end()) return;
    // The counts differ once a member was met twice, and then one removal does not tell where to
    // resume.
    if (indexed_count_ != static_cast<int>(entries_.size())) return Reset();
    entries_.erase(slot->second);
    entry_of_member_.erase(slot);
    --indexed_count_;
}

void MemberNameIndex::OnRenamed(const KFbxObject& member) noexcept {
    const auto slot = entry_of_member_.find(&member);
    if (slot == entry_of_member_.end()) return;
    // Only the name in the key changes. The rank stays, so the member keeps its place in
    // connection order.
    auto entry = entries_.extract(slot->second);
    entry.key().first = member.GetNameString();
    slot->second = entries_.insert(std::move(entry)).position;
}

void MemberNameIndex::Reset() noexcept {
    entries_.clear();
    entry_of_member_.clear();
    indexed_count_ = 0;
}

}  // namespace zntkit
