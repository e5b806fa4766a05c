/*
 * Checks characters, their control sets and the plugs that carry a control set between objects. A
 * character link exists in three places that must agree: the character's own record, the
 * connection of a property such as "HipsLink", and an entry in the node that points back. The
 * tests change one of them and read the others, and they destroy objects to see that no stale
 * reference stays. Further tests cover the fixed name and id tables, the input of a character, and
 * what a copy or a reset keeps.
 */
#include "toolkit/scene/characters/character.h"

#include <set>

#include "tests/support/node_fixture.h"
#include "toolkit/scene/characters/control_set_plug.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

constexpr int kHips = 0;
constexpr int kLeftFoot = 3;
constexpr int kHeadEffector = 15;

class Character : public NodeFixture {
protected:
    KFbxPropertyHandle Property(const char* name) const { return character->RootProperty.FindChild(name); }

    // The returned bool is dropped, so a link whose node is gone can still be read for its name
    // and offsets.
    KFbxCharacterLink Link(int id) const {
        KFbxCharacterLink link;
        character->GetCharacterLink(id, &link);
        return link;
    }

    // Looks from the node's side: the search gives a position in the node's own list of entries,
    // or a negative number if there is none.
    bool HasEntry(const KFbxNode* node, CharacterLinkKind kind, int id, int sub_index = 0) const {
        return node->FindCharacterLink(character, kind, id, sub_index) >= 0;
    }

    // Follows the sibling chain, so it counts direct children of the root property and not deeper
    // ones.
    static int CountProperties(const KFbxObject& object) {
        int count = 0;
        for (auto child = object.RootProperty.GetChild(); child.IsValid(); child = child.GetSibling()) {
            ++count;
        }
        return count;
    }

    KFbxCharacter* character = Make<KFbxCharacter>("hero");
    // Refers into the character, so it must be declared after it: members are initialised in the
    // order of their declaration.
    KFbxControlSet& set = character->GetControlSet();
};

TEST_F(Character, EveryIdButTheFloorsHasOneNameThatLeadsBackToIt) {
    // Collects the ids that have no place in a link group. They are compared as a whole at the
    // end, so both a missing and an extra id would fail.
    std::set<int> ungrouped;
    for (int id = 0; id < kCharacterNodeCount; ++id) {
        const auto position = KFbxCharacter::FindLinkById(id);
        if (!position) {
            ungrouped.insert(id);
            continue;
        }
        // Goes from id to name and back to the position. Two ids with the same name would fail
        // here, because the search can return just one of them.
        EXPECT_EQ(KFbxCharacter::FindLinkByName(KFbxCharacter::GetCharacterNodeName(id)), position);
        EXPECT_EQ(KFbxCharacter::GetLinkGroupNodeId(position->group, position->index), id);
        EXPECT_EQ(KFbxCharacter::GetLinkVersion(position->group, position->index), id < 90 ? 4000 : 4500);
    }
    EXPECT_EQ(ungrouped, (std::set{67, 68, 69, 88, 89}));
    EXPECT_STREQ(KFbxCharacter::GetCharacterNodeName(kReferenceNodeId), "Reference");
    EXPECT_EQ(KFbxCharacter::GetCharacterNodeName(kLeftFloorNodeId), nullptr);
    EXPECT_STREQ(KFbxCharacter::GetCharacterNodeName(116), "RightInHandThumb");
    // Positions do not follow the ids: 90 is the first id of version 4500, yet it has index 5 in
    // its group.
    EXPECT_EQ(KFbxCharacter::FindLinkById(90), (LinkPosition{LinkGroup::kAuxiliary, 5}));
    EXPECT_EQ(KFbxCharacter::GetLinkGroupCount(LinkGroup::kGameModeParent), 12);

    EXPECT_TRUE(KFbxCharacter::FindLinkByName("Neck", LinkGroup::kAuxiliary));
    // A given group limits the search, so a name that exists in another group is not found. The
    // check after it shows that case matters.
    EXPECT_FALSE(KFbxCharacter::FindLinkByName("Neck", LinkGroup::kBase));
    EXPECT_FALSE(KFbxCharacter::FindLinkByName("neck"));
}

TEST_F(Character, StartsWithItsLinksThenItsParameters) {
    // 187 link properties and 196 others. The links come first, and the last of them is directly
    // followed by "SourceObject".
    EXPECT_EQ(CountProperties(*character), 187 + 196);
    EXPECT_STREQ(character->RootProperty.GetChild().GetName(), "HipsLink");
    EXPECT_EQ(Property("RightFootExtraFinger4Link").GetSibling(), Property("SourceObject"));
    EXPECT_EQ(Property("Weight").Get<double>(), 100.0);
    EXPECT_TRUE(Property("Active").Get<bool>());
    // The property holds a number, which is turned into its text through the property's own list
    // of values.
    EXPECT_STREQ(Property("Posture").GetEnumValue(Property("Posture").Get<int>()), "Biped");
    EXPECT_EQ(Property("LeftArmRoll").GetFlags(), PropertyFlag::kAnimatable);
    EXPECT_EQ(Property("LeftArmRollMode").GetDataType(), DataType::kBool);
    EXPECT_EQ(Property("DisplacementMemoryMode").GetEnumCount(), 2);

    // Limits set on one character must not reach those made later, even though all of them start
    // with the same properties.
    Property("Damping").SetLimits(0, 5);
    EXPECT_FALSE(Make<KFbxCharacter>()->RootProperty.FindChild("Damping").HasMaxLimit());
}

TEST_F(Character, EveryOldParameterNamesPropertiesThatExist) {
    ASSERT_EQ(KFbxCharacter::GetParameterInfoCount(), 168);
    for (int row = 0; row < KFbxCharacter::GetParameterInfoCount(); ++row) {
        const KFbxCharacterParameterInfo& info = KFbxCharacter::GetParameterInfo(row);
        // Comparing addresses shows that the search returns the row itself, and that no earlier
        // row has the same name.
        EXPECT_EQ(KFbxCharacter::FindParameterInfo(info.name), &info);
        for (const char* name : {info.value_property, info.mode_property}) {
            // Either name may be null, as for "FloorContact", which has a mode property but no
            // value property.
            EXPECT_TRUE(!name || Property(name).IsValid()) << name;
        }
    }
    EXPECT_STREQ(KFbxCharacter::FindParameterInfo("HipsTOffsetY")->value_property, "HipsTOffset");
    // The old table has a parameter for a single axis where the property holds the whole vector:
    // "HipsTOffsetY" is component 1 of "HipsTOffset".
    EXPECT_EQ(KFbxCharacter::FindParameterInfo("HipsTOffsetY")->component, 1);
    EXPECT_EQ(KFbxCharacter::FindParameterInfo("FloorContact")->value_property, nullptr);
    EXPECT_STREQ(KFbxCharacter::FindParameterInfo("FloorContact")->mode_property, "FootFloorContact");
    EXPECT_EQ(KFbxCharacter::FindParameterInfo("posture"), nullptr);
}

TEST_F(Character, LinkAndItsPropertyFollowEachOther) {
    KFbxNode* first = MakeNode();
    KFbxNode* second = MakeNode();
    KFbxCharacterLink link;
    link.rotation_offset = {0, 90, 0};
    character->SetCharacterLink(kLeftFoot, link);
    // A link without a node counts as not set, but its offset is stored and still there once a
    // node is connected below.
    EXPECT_FALSE(character->GetCharacterLink(kLeftFoot, nullptr));

    Property("LeftFootLink").ConnectSrcObject(first);
    EXPECT_EQ(Link(kLeftFoot).node, first);
    EXPECT_EQ(Link(kLeftFoot).rotation_offset.y, 90);
    EXPECT_TRUE(HasEntry(first, CharacterLinkKind::kCharacter, kLeftFoot));

    link.node = second;
    link.name = "foot";
    // Replacing the node must also move the property's connection and remove the entry from the
    // old node.
    EXPECT_TRUE(character->SetCharacterLink(kLeftFoot, link));
    EXPECT_EQ(Link(kLeftFoot).node, second);
    EXPECT_EQ(Property("LeftFootLink").GetSrcObject(), second);
    EXPECT_FALSE(HasEntry(first, CharacterLinkKind::kCharacter, kLeftFoot));
    // Announced, but not made.
    EXPECT_FALSE(Property("LeftFootLink").DisconnectSrcObject(first));
    EXPECT_EQ(Link(kLeftFoot).node, second);

    // Disconnecting clears the node and its entry but leaves the name in the link.
    Property("LeftFootLink").DisconnectSrcObject(second);
    EXPECT_EQ(Link(kLeftFoot).node, nullptr);
    EXPECT_EQ(Link(kLeftFoot).name, "foot");
    EXPECT_FALSE(HasEntry(second, CharacterLinkKind::kCharacter, kLeftFoot));

    // Valid ids run from 0 to kCharacterNodeCount - 1, so the count itself is already refused.
    EXPECT_FALSE(character->SetCharacterLink(kCharacterNodeCount, link));
    EXPECT_FALSE(character->SetCharacterLink(-1, link));
}

TEST_F(Character, NodeAndCharacterCanGoInEitherOrder) {
    KFbxNode* node = MakeNode();
    // The node is entered in four ways: as link, control set link, effector and auxiliary
    // effector. Destroying it must clear all four, or the character would be left with a pointer
    // to a dead node.
    Property("HipsLink").ConnectSrcObject(node);
    set.SetControlSetLink(kHips, {node, ""});
    set.SetEffector(kHeadEffector, {.node = node});
    set.SetEffectorAux(kHeadEffector, node, 1);
    // The node must not call back into the copy afterwards.
    character->Clone(nullptr, CloneType::kCopy)->Destroy();

    node->Destroy();
    EXPECT_FALSE(character->GetCharacterLink(kHips, nullptr));
    EXPECT_FALSE(set.GetControlSetLink(kHips, nullptr));
    EXPECT_FALSE(set.GetEffector(kHeadEffector, nullptr));
    EXPECT_FALSE(set.GetEffectorAux(kHeadEffector, nullptr, 1));
}

TEST_F(Character, InputIsACharacterOrAPlugOfTheStatedType) {
    auto* other = Make<KFbxCharacter>();
    auto* plug = Make<KFbxControlSetPlug>();
    // A character given as a control set, an object given with type none and a type given without
    // an object are all ignored, so the input stays empty.
    character->SetInput(CharacterInputType::kControlSet, other);
    character->SetInput(CharacterInputType::kNone, MakeNode());
    character->SetInput(CharacterInputType::kCharacter, nullptr);
    EXPECT_EQ(character->GetInputObject(), nullptr);
    EXPECT_EQ(character->GetInputType(), CharacterInputType::kNone);

    // Connecting an object directly also sets the input, with the type taken from the object. A
    // second connection of the same object is refused.
    EXPECT_TRUE(character->ConnectSrcObject(other));
    EXPECT_FALSE(character->ConnectSrcObject(other));
    EXPECT_EQ(character->GetInputType(), CharacterInputType::kCharacter);
    EXPECT_EQ(Property("Character").GetSrcObject(), other);
    // The input goes one way: the other character does not get this one in return.
    EXPECT_EQ(other->GetInputObject(), nullptr);

    character->SetInput(CharacterInputType::kControlSet, plug);
    EXPECT_EQ(character->GetInputObject(), plug);
    EXPECT_EQ(Property("ControlSet").GetSrcObject(), plug);
    // Announced, but not made.
    EXPECT_FALSE(character->ConnectSrcObject(character));
    EXPECT_EQ(character->GetInputObject(), plug);
}

TEST_F(Character, CopySharesNodesAndInputButNoParameters) {
    KFbxNode* node = MakeNode();
    Property("HipsLink").ConnectSrcObject(node);
    Property("Damping").Set(3.0);
    character->SetInput(CharacterInputType::kCharacter, Make<KFbxCharacter>());
    set.SetType(ControlSetType::kFkIk);
    set.SetEffectorAux(0, node, 1);
    // The same node again under number 2, which does not reach the copy: it keeps number 1 alone.
    set.SetEffectorAux(0, node, 2);

    EXPECT_EQ(character->Clone(nullptr, CloneType::kInstance), nullptr);
    KFbxCharacter* copy = character->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->RootProperty.FindChild("HipsLink").GetSrcObject(), node);
    // 3.0 is not copied, so the new character shows its default. The nodes and the input are
    // shared with the source instead of being cloned.
    EXPECT_EQ(copy->RootProperty.FindChild("Damping").Get<double>(), 0.0);
    EXPECT_EQ(copy->GetInputObject(), character->GetInputObject());
    EXPECT_EQ(copy->GetControlSet().GetType(), ControlSetType::kFkIk);
    EXPECT_TRUE(copy->GetControlSet().GetEffectorAux(0, nullptr, 1));
    EXPECT_FALSE(copy->GetControlSet().GetEffectorAux(0, nullptr, 2));
}

TEST_F(Character, ControlSetChecksIdsAndNumbers) {
    KFbxNode* node = MakeNode();
    EXPECT_EQ(KFbxControlSet::GetEffectorId("HeadEffector"), kHeadEffector);
    EXPECT_FALSE(KFbxControlSet::GetEffectorId("Unknown"));
    EXPECT_STREQ(KFbxControlSet::GetEffectorName(43), "RightFootExtraFingerEffector");
    EXPECT_EQ(KFbxControlSet::GetEffectorName(kEffectorCount), nullptr);
    EXPECT_FALSE(set.SetControlSetLink(kCharacterNodeCount, {node, ""}));
    EXPECT_FALSE(set.SetEffector(kEffectorCount, {.node = node}));
    // Numbers of auxiliary effectors run from 1 to 14, so 0 and 15 are refused. The node's entry
    // counts from 0, which turns number 14 into sub-index 13.
    EXPECT_FALSE(set.SetEffectorAux(0, node, 0));
    EXPECT_FALSE(set.SetEffectorAux(0, node, 15));
    EXPECT_TRUE(set.SetEffectorAux(0, node, 14));
    EXPECT_TRUE(HasEntry(node, CharacterLinkKind::kAuxiliaryEffector, 0, 13));
}

TEST_F(Character, ControlSetResetKeepsBareNamesAndUseAxis) {
    KFbxNode* node = MakeNode();
    set.SetUseAxis(false);
    set.SetLock3DPick(true);
    set.SetControlSetLink(kHips, {node, "hips"});
    // A name without a node counts as a set link in a control set. It survives the reset, while
    // the hips link, which has a node, goes together with its name.
    set.SetControlSetLink(kLeftFoot, {nullptr, "foot"});
    set.SetEffector(1, {.node = node});

    set.Reset();
    EXPECT_FALSE(set.GetUseAxis());
    EXPECT_FALSE(set.GetLock3DPick());
    EXPECT_FALSE(set.GetControlSetLink(kHips, nullptr));
    EXPECT_TRUE(set.GetControlSetLink(kLeftFoot, nullptr));
    // The reset must also remove the entry from the node, not just the effector from the set.
    EXPECT_FALSE(HasEntry(node, CharacterLinkKind::kEffector, 1));
    // Defaults differ between effectors: number 1 starts with its candidate rotation active,
    // number 3 with its candidate translation.
    EXPECT_TRUE(set.GetEffectors()[1].candidate_rotation_active);
    EXPECT_TRUE(set.GetEffectors()[3].candidate_translation_active);
    EXPECT_FALSE(set.GetEffectors()[3].rotation_active);
}

TEST_F(Character, ControlSetPassesThroughAPlug) {
    auto* plug = Make<KFbxControlSetPlug>();
    // 3 general properties, one for each of the 187 links and one for each of the 44 effectors.
    EXPECT_EQ(CountProperties(*plug), 3 + 187 + 44);
    KFbxNode* nodes[] = {MakeNode(), MakeNode(), MakeNode()};
    for (KFbxNode* node : nodes) {
        // All three nodes go to one property. The first becomes the effector and the rest become
        // auxiliaries in order, so nodes[2] is auxiliary number 2 with sub-index 1.
        plug->RootProperty.FindChild("HipsEffector").ConnectSrcObject(node);
    }
    plug->RootProperty.FindChild("LeftFoot").ConnectSrcObject(nodes[1]);
    plug->Type.Set(ControlSetType::kIkOnly);

    // Connecting a clone also shows that the plug's copy has its connections. The control set
    // takes over its contents as soon as it becomes the input.
    character->ConnectSrcObject(plug->Clone(nullptr, CloneType::kCopy));
    EXPECT_EQ(character->GetInputType(), CharacterInputType::kControlSet);
    EXPECT_EQ(set.GetType(), ControlSetType::kIkOnly);
    EXPECT_TRUE(HasEntry(nodes[0], CharacterLinkKind::kEffector, 0));
    EXPECT_TRUE(HasEntry(nodes[2], CharacterLinkKind::kAuxiliaryEffector, 0, 1));
    EXPECT_TRUE(HasEntry(nodes[1], CharacterLinkKind::kControlSet, kLeftFoot));

    auto* written = Make<KFbxControlSetPlug>();
    // The set has no hips link, so writing to the plug must remove this connection and not just
    // add new ones.
    written->Links[kHips].ConnectSrcObject(nodes[0]);
    set.ToPlug(*written);
    EXPECT_EQ(written->Type.Get(), ControlSetType::kIkOnly);
    EXPECT_EQ(written->Links[kHips].GetSrcObject(), nullptr);
    EXPECT_EQ(written->Links[kLeftFoot].GetSrcObject(), nodes[1]);
    for (int i = 0; i < 3; ++i) {
        // The effector's own node comes first and its auxiliaries follow, so the order from the
        // first plug is restored.
        EXPECT_EQ(written->Effectors[0].GetSrcObject(i), nodes[i]);
    }
}

TEST_F(Character, SceneNumbersWhatItCreates) {
    auto* scene = Make<KFbxScene>();
    EXPECT_EQ(scene->CreateCharacter("a"), 0);
    EXPECT_EQ(scene->CreateControlSetPlug("plug"), 0);
    // Characters and plugs are numbered separately: the plug made in between does not use up
    // number 1.
    EXPECT_EQ(scene->CreateCharacter("b"), 1);
    EXPECT_STREQ(scene->GetCharacter(1)->GetName(), "b");
    EXPECT_STREQ(scene->GetControlSetPlug(0)->GetName(), "plug");
}

}  // namespace
}  // namespace zntkit
