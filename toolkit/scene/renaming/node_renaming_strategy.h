#pragma once

#include "toolkit/core/renaming_strategy.h"

namespace zntkit {

class KFbxNode;

// Adds the operations on the namespaces of a node tree, which the core can't see. Each but the collecting one
// acts on the given node and everything below it.
class NodeRenamingStrategy : public KFbxRenamingStrategy {
public:
    using KFbxRenamingStrategy::KFbxRenamingStrategy;

    // A component that unrelated branches share stays in the first, and becomes "ns_NSclash1", "ns_NSclash2"
    // in the others.
    void ResolveNameSpaceClashes(KFbxNode& top) const;
    void RemoveNameSpaceClashes(KFbxNode& top) const;
    // Replaces the first occurrence in each name.
    void ReplaceInNameSpaces(KFbxNode& top, TextView from, TextView to) const;
    // The components of the namespaces of all ancestors.
    HookSet<KString> CollectParentNameSpaces(const KFbxNode& node) const;

private:
    char GetDivider() const { return GetNameSeparator()[0]; }
    void SetNameAndNameSpace(KFbxNode& node, const KString& name) const;
};

}  // namespace zntkit
