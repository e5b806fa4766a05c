/*
 * Finds and marks namespace components that clash between branches of a node tree, and takes such
 * marks off again. Both operations visit the top node first and then its descendants, and write
 * their results through SetNameAndNameSpace, which keeps a node's name and its namespace in step.
 * Resolving also looks upwards, through CollectParentNameSpaces, to tell an inherited component
 * from a clash.
 */
#include "toolkit/scene/renaming/node_renaming_strategy.h"

#include <algorithm>
#include <string>

#include "toolkit/scene/node/descendant_walk.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

constexpr std::string_view kNameSpaceClashMark = "_NSclash";

template <class Visit>
void ForNodeAndDescendants(KFbxNode& top, Visit visit) {
    visit(top);
    for (DescendantWalk walk(top); KFbxNode* node = walk.Next();) {
        visit(*node);
    }
}

// A mark reaches to the next separator, or where none follows to the end of its number.
std::string WithoutClashMarks(std::string name, std::string_view separator) {
    // Each pass erases at least the mark itself, so the loop ends. With ":" as separator,
    // "a_NSclash1:b" becomes "a:b", while "a_NSclash12" has no separator after the mark and loses
    // the mark and its digits, which leaves "a".
    for (auto mark = name.find(kNameSpaceClashMark); mark != name.npos;
         mark = name.find(kNameSpaceClashMark)) {
        const std::size_t number = mark + kNameSpaceClashMark.size();
        std::size_t end = name.find(separator, number);
        // If only digits follow, the search gives npos, which min cuts down to the length of the
        // name.
        if (end == name.npos) end = std::min(name.find_first_not_of("0123456789", number), name.size());
        name.erase(mark, end - mark);
    }
    return name;
}

}  // namespace

void NodeRenamingStrategy::ResolveNameSpaceClashes(KFbxNode& top) const {
    UsedNames used;
    ForNodeAndDescendants(top, [&](KFbxNode& node) {
        if (node.GetNameSpaceOnly().IsEmpty()) return;
        // A component that an ancestor carries is the same namespace continued downwards, not a
        // clash. Ancestors above the top of the walk count as well.
        const HookSet<KString> inherited = CollectParentNameSpaces(node);
        for (const KString& component : node.GetNameSpaceArray(GetDivider())) {
            if (inherited.contains(component)) continue;
            if (used.Contains(component)) {
                const KString marked = used.NextRepeat(component, kNameSpaceClashMark);
                used.Add(marked);
                // Renames the whole subtree at once, before the walk gets there. The nodes below
                // then find the marked component among their ancestors' and skip it. For siblings
                // "a:x" and "a:y", the first claims "a" and the second becomes "a_NSclash1:y".
                ReplaceInNameSpaces(node, component, marked);
            } else {
                used.Add(component);
            }
        }
    });
}

void NodeRenamingStrategy::RemoveNameSpaceClashes(KFbxNode& top) const {
    ForNodeAndDescendants(top, [this](KFbxNode& node) {
        // Nodes without a mark are left alone, because rewriting a name that has no separator
        // would set its namespace to the name itself.
        if (node.GetNameString().Find(kNameSpaceClashMark) >= 0)
            SetNameAndNameSpace(node, WithoutClashMarks(node.GetName(), GetNameSeparator()));
    });
}

void NodeRenamingStrategy::ReplaceInNameSpaces(KFbxNode& top, TextView from, TextView to) const {
    ForNodeAndDescendants(top, [&](KFbxNode& node) {
        KString name = node.GetNameString();
        name.ReplaceFirst(from, to);
        SetNameAndNameSpace(node, name);
    });
}

HookSet<KString> NodeRenamingStrategy::CollectParentNameSpaces(const KFbxNode& node) const {
    HookSet<KString> components;
    for (const KFbxNode* ancestor = node.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        const std::vector<KString> own = ancestor->GetNameSpaceArray(GetDivider());
        components.insert(own.begin(), own.end());
    }
    return components;
}

// Here a name without a separator counts as its own namespace.
void NodeRenamingStrategy::SetNameAndNameSpace(KFbxNode& node, const KString& name) const {
    // The last divider ends the namespace: "a:b:c" keeps its full name and gets the namespace
    // "a:b".
    const int divider = name.ReverseFind(GetDivider());
    node.SetName(name);
    node.SetNameSpace(divider < 0 ? name : name.Left(divider));
}

}  // namespace zntkit
