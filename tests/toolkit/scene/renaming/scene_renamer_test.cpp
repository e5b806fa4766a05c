/*
 * Nodes and materials get names that clash or hold special characters, a renaming mode is run over
 * the whole scene, and the results are compared with exact expected names. Renaming changes the
 * scene in place, so a second mode works on what the first one left.
 */
#include "toolkit/scene/renaming/scene_renamer.h"

#include <string>
#include <vector>

#include "tests/support/node_fixture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

using Names = std::vector<std::string>;

class SceneRenamer : public NodeFixture {
protected:
    // Of all nodes but the root.
    Names RenameFor(RenamingMode mode) const {
        KFbxSceneRenamer(*scene).RenameFor(mode);
        Names names;
        // Index 0 is the root, which the expected lists leave out.
        for (int index = 1; index < scene->GetNodeCount(); ++index) {
            names.push_back(scene->GetNode(index)->GetName());
        }
        return names;
    }

    KFbxScene* scene = Make<KFbxScene>();
};

TEST_F(SceneRenamer, EachModeAppliesItsRules) {
    using enum RenamingMode;
    // A suffix already in use is skipped: with "A", "A_ncl1_1", "A" the third name becomes
    // "A_ncl1_2". Under kEncode, "Name" and "NAME" clash although their case differs, and kDecode
    // brings "NAME" back from the suffix. The mode cast from 5 leaves even equal names alone.
    const struct {
        RenamingMode mode;
        Names before, after;
    } kCases[] = {
        {kEncodeCaseSensitive,
         {"Box", "Box", "box", "Left Arm.01"},
         {"Box", "Box_ncl1_1", "box", "Left_Arm_01"}},
        {kEncodeCaseSensitive, {"A", "A_ncl1_1", "A"}, {"A", "A_ncl1_1", "A_ncl1_2"}},
        {kEncode, {"Name", "NAME", "n:a", "n:b"}, {"Name", "Name_ncl2_lu14", "n:a", "n:b"}},
        {kEncodeVerbatim, {"a b", "a b", "A b"}, {"a b", "a b_ncl1_1", "A b"}},
        {kEncodeVerbatimWithNameSpaces, {"n:a b", "n:c"}, {"n:a b", "n_NSclash1:c"}},
        {kEncodeFromDots, {"n.a b"}, {"n:a_b"}},
        {kEncodeAsIdentifiers, {"3d:a", "n_NSclash1:b"}, {"_3d_a", "n_b"}},
        {kDecode, {"Name_ncl2_lu14", "A_ncl1_2", "Ha_NSclash12nd"}, {"NAME", "A", "Hand"}},
        {kDecodeToDots, {"n:a", "n:b"}, {"n.a", "n_NSclash1.b"}},
        {kDecodeVerbatim, {"n_NSclash1:a b_ncl1_1"}, {"n:a b"}},
        {static_cast<RenamingMode>(5), {"a b", "a b"}, {"a b", "a b"}},
    };
    for (const auto& [mode, before, after] : kCases) {
        // Names left from the previous row would clash with the new ones and shift the numbers.
        scene->Clear();
        for (const std::string& name : before) {
            MakeNode(scene->GetRootNode(), name.c_str());
        }
        EXPECT_EQ(RenameFor(mode), after) << static_cast<int>(mode);
    }
}

TEST_F(SceneRenamer, NamesClashOnlyWithinOneClass) {
    MakeNode(scene->GetRootNode(), "Box");
    KFbxSurfaceMaterial::CreateInScene(scene, "Box");
    KFbxSurfaceMaterial::CreateInScene(scene, "Box");
    // The node keeps "Box" although two materials have that name too; of the materials, only the
    // second is renamed.
    EXPECT_EQ(RenameFor(RenamingMode::kEncodeCaseSensitive), Names{"Box"});
    EXPECT_EQ(scene->GetMaterial("Box"), scene->GetMaterial(0));
    EXPECT_EQ(scene->GetMaterial("Box_ncl1_1"), scene->GetMaterial(1));
}

TEST_F(SceneRenamer, UnrelatedBranchesGetNameSpacesOfTheirOwnAndLoseThemAgain) {
    KFbxNode* root = scene->GetRootNode();
    MakeNode(MakeNode(root, "ns:A"), "ns:B");
    KFbxNode* leaf = MakeNode(MakeNode(root, "ns:C"), "ns:in:D");
    // This name space holds number 2 beforehand, so "ns:C" gets 1 and "ns:F" must go on to 3.
    // Decoding strips the mark here too, giving "ns:E".
    MakeNode(root, "ns_NSclash2:E");
    MakeNode(root, "ns:F");

    EXPECT_EQ(RenameFor(RenamingMode::kEncodeWithNameSpaces),
              (Names{"ns:A", "ns:B", "ns_NSclash1:C", "ns_NSclash1:in:D", "ns_NSclash2:E", "ns_NSclash3:F"}));
    EXPECT_EQ(leaf->GetNameSpaceOnly(), "ns_NSclash1:in");
    EXPECT_EQ(RenameFor(RenamingMode::kDecode), (Names{"ns:A", "ns:B", "ns:C", "ns:in:D", "ns:E", "ns:F"}));
    EXPECT_EQ(leaf->GetNameSpaceOnly(), "ns:in");
}

}  // namespace
}  // namespace zntkit
