/*
 * Walks depth first, with ancestors_ in place of the call stack; GetChild must return null past
 * the last child.
 */
#include "toolkit/scene/node/descendant_walk.h"

#include "toolkit/scene/node/node.h"

namespace zntkit {

KFbxNode* DescendantWalk::Next() {
    for (;;) {
        if (KFbxNode* child = current_.node->GetChild(current_.next_child)) {
            // Saved with the next sibling's index, so the walk resumes there.
            ancestors_.push_back({current_.node, current_.next_child + 1});
            current_ = {child, 0};
            return child;
        }
        if (ancestors_.empty()) return nullptr;
        current_ = ancestors_.back();
        ancestors_.pop_back();
    }
}

}  // namespace zntkit
