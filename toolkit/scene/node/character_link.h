// A node's side of the references that characters and their control sets hold to it.
#pragma once

namespace zntkit {

class CharacterLinkHolder;

enum class CharacterLinkKind { kCharacter, kControlSet, kEffector, kAuxiliaryEffector };

// Names the slot of a character, or of its control set, that refers to a node.
struct KFbxNodeCharacterLink {
    CharacterLinkHolder* character = nullptr;
    CharacterLinkKind kind = CharacterLinkKind::kCharacter;
    int index = 0;
    int sub_index = 0;

    bool operator==(const KFbxNodeCharacterLink&) const = default;
};

// What a character is to the nodes that it refers to.
class CharacterLinkHolder {
public:
    // The node in that slot is being destroyed, and has dropped its entry already.
    virtual void ClearLinkedNode(CharacterLinkKind kind, int index, int sub_index) noexcept = 0;

protected:
    ~CharacterLinkHolder() = default;
};

}  // namespace zntkit
