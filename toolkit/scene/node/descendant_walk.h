#pragma once

#include "toolkit/core/memory.h"

namespace zntkit {

class KFbxNode;

// Visits everything below a node, each node before its children, without recursion:
//
//     for (DescendantWalk walk(root); KFbxNode* node = walk.Next();) ...
//
// A node's children are read after it was visited, so the visit may change them.
class DescendantWalk {
public:
    explicit DescendantWalk(const KFbxNode& top) : current_{&top, 0} {}

    // Null when all have been visited.
    KFbxNode* Next();

private:
    struct Position {
        const KFbxNode* node;
        int next_child;
    };

    Position current_;
    HookVector<Position> ancestors_;  // as many as the levels of a file
};

}  // namespace zntkit
