// The links that tie the body parts of a character, or of its control set, to nodes.
#pragma once

#include <functional>

#include "toolkit/scene/characters/slots.h"

namespace zntkit {
class KFbx;
struct KFbxCharacterLink;
}  // namespace zntkit

namespace zntkit::fbx {

// Called inside the block of the link to a character node.
using LinkReader = std::function<void(int node_id)>;

// The group's block, whose "LINK" fields go by their names or, when the first has none, by their positions.
void ReadCharacterGroup(KFbx& file, LinkGroup group, const LinkReader& read_link);
// The reference, the four floor contacts, and every group but the game-mode parents.
void ReadCharacterLinks(KFbx& file, const LinkReader& read_link);

// The name, the offsets and the rotation space; not the node.
void ReadCharacterLink(KFbx& file, KFbxCharacterLink& link);

}  // namespace zntkit::fbx
