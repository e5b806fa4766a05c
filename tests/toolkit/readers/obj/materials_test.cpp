/*
 * Writes MTL libraries into a folder, reads an OBJ model that names them and checks the materials,
 * textures and indices on its mesh node. ReadUsing makes one triangle for each name, so the nth
 * material index belongs to the nth name. Libraries have to be written before it is called, and
 * the lookups come after it, since they search the scene of the latest read. Some tests vary the
 * mtllib line instead, to check how libraries are found and missing ones reported.
 */
#include <filesystem>

#include "tests/toolkit/readers/obj/obj_fixture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

class ObjMaterialTest : public ObjTest {
protected:
    // One triangle for each name, with the materials of "m.mtl".
    testing::AssertionResult ReadUsing(std::initializer_list<std::string> names,
                                       const std::string& head = "mtllib m.mtl\n") {
        std::string model = kSquare + head;
        for (const std::string& name : names)
            model += "usemtl " + name + "\nf 1 2 3\n";
        return Read(model);
    }

    // Needs a read that made at least one face: without faces there is no such node, and the
    // pointer is dereferenced unchecked.
    KFbxNode& Node() const { return *FindNode("default"); }

    template <class T>
    T Value(int material, const char* property) const {
        // A missing material gives T(), so the comparison that follows decides the test without a
        // null access.
        const KFbxSurfaceMaterial* found = Node().GetMaterial(material);
        return found ? found->RootProperty.FindChild(property).Get<T>() : T();
    }
    double Red(int material) const { return Value<KFbxDouble3>(material, "DiffuseColor")[0]; }
    std::vector<int> MaterialIndices() { return Items(Mesh().GetMaterialIndices()->GetItems()); }
};

TEST_F(ObjMaterialTest, StatementsBecomeProperties) {
    // In shiny, d 0.25 comes after Tr 1 and wins, which gives a factor of 1 - 0.25 = 0.75. Tr
    // counts as opacity as well: 0.125 in dull gives 0.875.
    folder.Write("m.mtl",
                 "\xEF\xBB\xBFnewmtl shiny\r\n\tKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\nNs 12\nNi "
                 "3\nTr 1\nd 0.25\n"
                 "newmtl dull\nillum 1\nillum\nKs 1 1 1\nKd 1 0 0\nKd 1 0\nTr 0.125");
    ASSERT_TRUE(ReadUsing({"shiny", "dull", "shiny"}));
    ASSERT_EQ(Node().GetMaterialCount(), 2);
    EXPECT_THAT(MaterialIndices(), ElementsAre(0, 1, 0));
    EXPECT_EQ(Node().GetMaterial(0)->GetScene(), scene);
    EXPECT_NE(Node().GetShadingMode(), ShadingMode::kFull);

    EXPECT_EQ(Node().GetMaterial(0)->GetClassId(), KFbxSurfacePhong::ClassId);
    EXPECT_THAT(Value<KFbxDouble3>(0, "AmbientColor"), ElementsAre(0.1, 0.2, 0.3));
    EXPECT_THAT(Value<KFbxDouble3>(0, "DiffuseColor"), ElementsAre(0.4, 0.5, 0.6));
    EXPECT_THAT(Value<KFbxDouble3>(0, "SpecularColor"), ElementsAre(0.7, 0.8, 0.9));
    EXPECT_THAT(Value<KFbxDouble3>(0, "TransparentColor"), ElementsAre(1, 1, 1));
    EXPECT_EQ(Value<double>(0, "ShininessExponent"), 12);
    EXPECT_EQ(Value<double>(0, "TransparencyFactor"), 0.75);

    // illum 1 chooses Lambert, and neither the later illum without a number nor Ks changes that.
    EXPECT_EQ(Node().GetMaterial(1)->GetClassId(), KFbxSurfaceLambert::ClassId);
    // Kd 1 0 lacks a number, which puts the colour back to the default instead of keeping the
    // earlier 1 0 0.
    EXPECT_EQ(Value<KFbxDouble3>(1, "DiffuseColor"), Make<KFbxSurfaceLambert>()->GetDiffuseColor().Get());
    EXPECT_EQ(Value<double>(1, "TransparencyFactor"), 0.875);
}

TEST_F(ObjMaterialTest, TextureReachesTheLayerAndItsMaterial) {
    folder.Write("m.mtl", "newmtl plain\nnewmtl wood\nmap_Kd old.png\nmap_Kd   textures/my wood.png \n");
    ASSERT_TRUE(ReadUsing({"wood", "plain", "wood"}));
    const KFbxLayerElementTexture* element = Mesh().GetLayer(0)->GetDiffuseTextures();
    ASSERT_NE(element, nullptr);
    const auto textures = element->GetDirectArray().GetItems();
    ASSERT_EQ(textures.size(), 2u);
    // Materials are numbered by first use, wood 0 and plain 1, but the textures begin with
    // _empty_, which serves plain. Faces in wood, plain and wood therefore give 1, 0, 1.
    EXPECT_THAT(Items(element->GetIndexArray().GetItems()), ElementsAre(1, 0, 1));
    EXPECT_STREQ(textures[0]->GetName(), "_empty_");
    EXPECT_EQ(textures[0]->GetDefaultAlpha(), 0.0);
    EXPECT_STREQ(textures[1]->GetName(), "wood");
    // The last map_Kd wins, and the blank inside its path stays while those around it go.
    EXPECT_STREQ(textures[1]->GetFileName(), "textures/my wood.png");
    EXPECT_EQ(textures[1]->GetScene(), scene);

    EXPECT_EQ(Node().GetMaterial(0)->RootProperty.FindChild("DiffuseColor").GetSrcObject(), textures[1]);
    EXPECT_EQ(Node().GetMaterial(1)->RootProperty.FindChild("DiffuseColor").GetSrcObject(), nullptr);
    EXPECT_EQ(Node().GetShadingMode(), ShadingMode::kFull);
}

TEST_F(ObjMaterialTest, ExactNameComesBeforeOneInOtherCapitals) {
    folder.Write("m.mtl", "newmtl Red\nKd 1 0 0\nnewmtl red\nKd 0.5 0 0\n");
    ASSERT_TRUE(ReadUsing({"Red", "red", "RED"}));
    // RED has no exact match and takes the first name that differs only in capitals, Red at 0.
    EXPECT_THAT(MaterialIndices(), ElementsAre(0, 1, 0));
    EXPECT_EQ(Red(0), 1.0);
    EXPECT_EQ(Red(1), 0.5);
}

TEST_F(ObjMaterialTest, FirstDefinitionWinsAndMissingLibrariesAreReportedOnce) {
    folder.Write("a.mtl", "newmtl x\nKd 0.25 0 0\nnewmtl x\nKd 1 1 1\n");
    folder.Write("sub/b.mtl", "newmtl x\nKd 1 1 1\nnewmtl y\nKd 0.5 0 0\n");
    // The backslash has to work as a folder separator for y to be found. Two of the four libraries
    // are missing, yet one message is expected.
    ASSERT_TRUE(ReadUsing({"x", "y"}, "mtllib gone.mtl a.mtl\tsub\\b.mtl lost.mtl\n"));
    EXPECT_EQ(Red(0), 0.25);
    EXPECT_EQ(Red(1), 0.5);
    EXPECT_EQ(ImportMessage(), "Unable to load material library\n");
}

TEST_F(ObjMaterialTest, LibraryBesideTheModelComesBeforeOneOfTheCurrentFolder) {
    folder.Write("m.mtl", "newmtl x\nKd 0.25 0 0\n");
    const test::TempFolder current;
    current.Write("m.mtl", "newmtl x\nKd 1 1 1\n");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(current.Path());
    const testing::AssertionResult read = ReadUsing({"x"});
    // The current folder belongs to the whole process, so it is put back before the assertion
    // below can return from the test.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(read);
    EXPECT_EQ(Red(0), 0.25);
}

TEST_F(ObjMaterialTest, OnlyRegularFilesAreLibraries) {
    // Among these are a directory, a device whose content never ends and a name longer than common
    // path limits. The model itself must still load.
    for (const std::string& name :
         {std::string(), std::string("."), std::string("/dev/zero"), std::string(9000, 'a')}) {
        ASSERT_TRUE(ReadUsing({}, "mtllib " + name));
        EXPECT_EQ(ImportMessage(), "Unable to load material library\n");
    }
}

TEST_F(ObjMaterialTest, OneUnknownMaterialTurnsAllOff) {
    folder.Write("m.mtl", "newmtl known\n");
    ASSERT_TRUE(ReadUsing({"known", "unknown", "known"}));
    EXPECT_EQ(ImportMessage(), "Unable to read material \"unknown\" in .mtl file\n");
    EXPECT_EQ(Node().GetMaterialCount(), 0);
    EXPECT_EQ(Mesh().GetLayer(0)->GetMaterials()->GetMappingMode(), KFbxLayerElementMappingMode::kAllSame);
}

TEST_F(ObjMaterialTest, FaceBeforeAnyMaterialGetsNone) {
    folder.Write("m.mtl", "newmtl known\n");
    ASSERT_TRUE(ReadUsing({"", "known", ""}));
    EXPECT_EQ(Node().GetMaterialCount(), 1);
    // The only material has index 0, so the first face's 1 lies past the end and stands for none.
    EXPECT_THAT(MaterialIndices(), ElementsAre(1, 0, 0));
}

}  // namespace
}  // namespace zntkit
