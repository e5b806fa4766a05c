#include "toolkit/scene/characters/node_slot.h"

#include "toolkit/scene/node/node.h"

namespace zntkit {

void PutNodeInSlot(KFbxNode*& slot, const KFbxNodeCharacterLink& entry, KFbxNode* node) {
    // A node on its way out has cleared its slots already, and won't do so again.
    if (node && node->IsBeingDestroyed()) node = nullptr;
    if (node) node->AddCharacterLink(entry.character, entry.kind, entry.index, entry.sub_index);
    if (slot) slot->RemoveCharacterLink(entry.character, entry.kind, entry.index, entry.sub_index);
    slot = node;
}

}  // namespace zntkit
