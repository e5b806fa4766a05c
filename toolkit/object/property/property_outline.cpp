/*
 * Keeps two indexes of a page's properties in step, a set ordered by parent and id for walking
 * children and a hash table for finding them by name, both keyed from entries whose parent and
 * name must not change meanwhile.
 */
#include "toolkit/object/property/property_outline.h"

#include "toolkit/core/scope_exit.h"
#include "toolkit/object/property/property_entry.h"

namespace zntkit {

void PropertyOutline::Add(int id, const KFbxPropertyEntry& entry) {
    const auto child = children_.emplace_hint(children_.end(), entry.parent_id, id);
    ScopeExit undo([&] { children_.erase(child); });
    names_.emplace(NameKey(entry.parent_id, entry.name), id);
    undo.Dismiss();
}

void PropertyOutline::Remove(int id, const KFbxPropertyEntry& entry) {
    children_.erase({entry.parent_id, id});
    // Siblings may share a name, so the id decides which one goes.
    for (auto [named, end] = names_.equal_range({entry.parent_id, entry.name}); named != end; ++named) {
        if (named->second != id) continue;
        names_.erase(named);
        return;
    }
}

int PropertyOutline::GetNextChild(int parent_id, int after) const {
    const auto child = children_.upper_bound({parent_id, after});
    return child != children_.end() && child->first == parent_id ? child->second : -1;
}

}  // namespace zntkit
