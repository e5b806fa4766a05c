/*
 * Looks up character links by the names in two tables, so they arrive in table order and not in
 * file order. For each link found, the caller's reader runs while the link's block is open. That
 * reader can call ReadCharacterLink there, which takes its fields from the current block.
 */
#include "toolkit/readers/fbx/common/characters.h"

#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/characters/character.h"

namespace zntkit::fbx {
namespace {

constexpr Word<int> kSingleLinks[] = {
    {"REFERENCE", kReferenceNodeId},
    {"LEFT_FLOOR", kLeftFloorNodeId},
    {"RIGHT_FLOOR", kRightFloorNodeId},
    {"LEFT_HANDFLOOR", kLeftHandFloorNodeId},
    {"RIGHT_HANDFLOOR", kRightHandFloorNodeId},
};

constexpr Word<LinkGroup> kGroups[] = {
    {"BASE", LinkGroup::kBase},         {"AUXILIARY", LinkGroup::kAuxiliary},
    {"SPINE", LinkGroup::kSpine},       {"NECK", LinkGroup::kNeck},
    {"ROLL", LinkGroup::kRoll},         {"SPECIAL", LinkGroup::kSpecial},
    {"LEFTHAND", LinkGroup::kLeftHand}, {"RIGHTHAND", LinkGroup::kRightHand},
    {"LEFTFOOT", LinkGroup::kLeftFoot}, {"RIGHTFOOT", LinkGroup::kRightFoot},
    {"PROPS", LinkGroup::kProps},       {"GAMEMODEPARENT", LinkGroup::kGameModeParent},
};

void ReadGroupLinks(KFbx& file, LinkGroup group, const LinkReader& read_link) {
    bool named = false;
    for (int i = 0; const FieldScope link{file, "LINK"}; ++i) {
        const KString name = ReadName(file);
        // The first link decides for the whole group: if it has a name, the later ones are looked
        // up by name too, and if it has none, names on later links are ignored.
        if (i == 0) named = !name.IsEmpty();
        std::optional<LinkPosition> position;
        if (named) {
            position = KFbxCharacter::FindLinkByName(name, group);
        } else if (i < KFbxCharacter::GetLinkGroupCount(group)) {
            // The position counts skipped links as well. In a group of 5, links 0 to 4 get the
            // indices 0 to 4 and a sixth gets none.
            position = {group, i};
        }
        if (!position) continue;
        if (const BlockScope block{file})
            read_link(KFbxCharacter::GetLinkGroupNodeId(position->group, position->index));
    }
}

// Three fields, named `stem` and the axis.
KFbxVector4 ReadOffset(KFbx& file, const KString& stem, double absent) {
    // The axis comes last here, as in "TOFFSETX"; the flags below put it first, as in
    // "XMINENABLE". Each axis falls back to `absent` by itself.
    return {file.FieldReadNamedDouble(stem + 'X', absent), file.FieldReadNamedDouble(stem + 'Y', absent),
            file.FieldReadNamedDouble(stem + 'Z', absent)};
}

std::array<bool, 3> ReadAxisFlags(KFbx& file, const KString& suffix) {
    return {ReadNamedBool(file, "X" + suffix), ReadNamedBool(file, "Y" + suffix),
            ReadNamedBool(file, "Z" + suffix)};
}

void ReadCharacterRotationSpace(KFbx& file, KFbxCharacterLink& link) {
    const FieldScope field{file, "ROTATIONSPACE"};
    // The field alone sets the flag. Without a block, the rotations and limits keep the values
    // they had.
    link.has_rotation_space = static_cast<bool>(field);
    if (!field) return;
    const BlockScope block{file};
    if (!block) return;
    if (const auto angles = ReadNamedDouble3(file, "PRE")) link.pre_rotation = KFbxVector4(*angles);
    if (const auto angles = ReadNamedDouble3(file, "POST")) link.post_rotation = KFbxVector4(*angles);
    link.axis_length = file.FieldReadNamedDouble("AXISLEN");
    link.rotation_order = file.FieldReadNamedInt("ORDER");
    KFbxLimitValues& limits = link.rotation_limits;
    limits.min_active = ReadAxisFlags(file, "MINENABLE");
    limits.max_active = ReadAxisFlags(file, "MAXENABLE");
    limits.min = ReadNamedDouble3(file, "MIN").value_or(KFbxDouble3{});
    // A missing maximum takes the minimum, which leaves a range of one value per axis: a minimum
    // of 10, 0, 0 alone gives a maximum of 10, 0, 0. With both missing, both are zero.
    limits.max = ReadNamedDouble3(file, "MAX").value_or(limits.min);
}

}  // namespace

void ReadCharacterGroup(KFbx& file, LinkGroup group, const LinkReader& read_link) {
    for (const auto& [name, listed] : kGroups) {
        if (listed != group) continue;
        if (const FieldBlock block{file, name}) ReadGroupLinks(file, group, read_link);
    }
}

void ReadCharacterLinks(KFbx& file, const LinkReader& read_link) {
    for (const auto& [name, node_id] : kSingleLinks) {
        if (const FieldBlock block{file, name}) read_link(node_id);
    }
    for (const auto& [name, group] : kGroups) {
        if (group != LinkGroup::kGameModeParent) ReadCharacterGroup(file, group, read_link);
    }
}

void ReadCharacterLink(KFbx& file, KFbxCharacterLink& link) {
    // An empty name leaves the link's present name alone.
    if (const char* name = file.FieldReadNamedString("NAME"); *name) link.name = name;
    link.translation_offset = ReadOffset(file, "TOFFSET", 0.0);
    link.rotation_offset = ReadOffset(file, "ROFFSET", 0.0);
    // Scaling is a factor, so its neutral value is 1, where the other offsets use 0.
    link.scaling_offset = ReadOffset(file, "SOFFSET", 1.0);
    link.parent_rotation_offset = ReadOffset(file, "PARENTROFFSET", 0.0);
    ReadCharacterRotationSpace(file, link);
}

}  // namespace zntkit::fbx
