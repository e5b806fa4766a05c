#pragma once

#include "toolkit/scene/node/character_link.h"

namespace zntkit {

class KFbxNode;

// Stores a node in the slot that `entry` names, and moves the entry to it from the former node, so that a
// slot never outlives its node. Emptying a slot needs no memory; a failure changes nothing.
void PutNodeInSlot(KFbxNode*& slot, const KFbxNodeCharacterLink& entry, KFbxNode* node);

}  // namespace zntkit
