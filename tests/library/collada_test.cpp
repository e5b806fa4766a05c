/*
 * Builds small COLLADA documents from text helpers, has the library load them from a temporary
 * file and compares the records of the resulting frame with expected values. The fixture does the
 * writing and loading; a test hands it a document's content or, where the encoding matters, the
 * raw bytes. Tests of motion ask for the frame at a time in milliseconds, and those of refused
 * documents expect that no frame is found.
 */
#include "tests/support/collada_builder.h"
#include "tests/support/loaded_model.h"
#include "tests/support/record_matchers.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_encodings.h"
#include "toolkit/core/limits.h"

namespace zntkit::test::dae {
namespace {

// Every load writes the same model.dae, so a later load in a test replaces the file of an earlier
// one.
class ColladaFrames : public testing::Test {
protected:
    LoadedModel Load(Text content) { return LoadBytes(Document(content)); }
    LoadedModel LoadBytes(Text bytes) { return LoadedModel(folder_.Write("model.dae", bytes)); }

private:
    TempFolder folder_;
};

// The geometry is always "g" and the bound symbol "s", so a document that uses this node needs
// Geometry("g", Triangle("s")) as well.
std::string MeshNode(Text id, Text material) {
    return Node(id, Instance("geometry", "g", Bind("s", material)));
}

TEST_F(ColladaFrames, InstancesKeepTheirOwnMaterialAndTexture) {
    // Both nodes instance one geometry and differ only in the material bound to "s", so a material
    // kept with the geometry would show up in both meshes. The wood effect has a texture in place
    // of a diffuse colour, and its record is expected to hold a grey of 0.8.
    const LoadedModel model =
        Load(Shading(Effect("plain", "phong", Color("diffuse", "1 0 0 1")) +
                         Effect("wood", "blinn", "<diffuse><texture texture='i'/></diffuse>"),
                     Material("m0", "plain") + Material("m1", "wood"),
                     "<image id='i'><init_from>./wood.png</init_from></image>") +
             Geometry("g", Triangle("s")) + Scene(MeshNode("a", "m0") + MeshNode("b", "m1")));
    const S3DFrame& frame = model.Frame();
    ASSERT_EQ(frame.meshCount, 2u);
    EXPECT_THAT(frame.meshes[0].materials[0].diffuse, Floats(1, 0, 0));
    EXPECT_EQ(frame.meshes[0].diffuseTextureCount, 0u);
    EXPECT_THAT(frame.meshes[1].materials[0].diffuse, Floats(0.8, 0.8, 0.8));
    ASSERT_EQ(frame.meshes[1].diffuseTextureCount, 1u);
    EXPECT_TRUE(std::u16string_view(frame.meshes[1].diffuseTextures[0].path).ends_with(u"wood.png"));
}

TEST_F(ColladaFrames, OpacityFollowsTheDocumentsRuleInEveryModel) {
    // An empty mode leaves the opaque attribute out, and an empty transparency leaves out the
    // whole element, so that the defaults are tested as well as the written values.
    const auto transparent = [](Text color, Text mode, Text transparency = "") {
        return Color("transparent", color, mode.empty() ? "" : "opaque='" + mode + "'") +
               (transparency.empty() ? "" : Element("transparency", Element("float", transparency)));
    };
    const std::string texture = "<transparent opaque='RGB_ZERO'><texture texture='mask'/></transparent>";
    // A_ONE multiplies alpha by transparency: 0.5 * 0.5 = 0.25; without a mode the results are the
    // same. A_ZERO takes that product from 1: 1 - 0.25 * 1 = 0.75. The RGB modes use a weighted
    // brightness, with 0.3 for red and 0.59 for green: RGB_ONE gives 0.59 * 0.5 = 0.295, and
    // RGB_ZERO gives 1 - 0.3 = 0.7 for red. A transparency of -1 would give 2, which is held to 1.
    // Transparency without a transparent colour changes nothing.
    const struct {
        std::string parameters;
        float opacity;
    } cases[] = {
        {"", 1},
        {"<transparency><float>1</float></transparency>", 1},
        {transparent("1 1 1 1", "A_ONE", "1"), 1},
        {transparent("0 0 0 0.5", "A_ONE", "0.5"), 0.25},
        {transparent("1 1 1 0.5", "A_ONE"), 0.5},
        {transparent("1 1 1", "A_ONE", "0.5"), 0.5},
        {transparent("1 1 1 1", "", "0.25"), 0.25},
        {transparent("0 0 0 1", "", "1"), 1},
        {transparent("1 1 1 0", ""), 0},
        {transparent("0 0 0 0.25", "A_ZERO", "1"), 0.75},
        {transparent("0 0 0 1", "RGB_ZERO", "1"), 1},
        {transparent("0.5 0.5 0.5 1", "RGB_ZERO", "0.5"), 0.75},
        {transparent("1 0 0 0", "RGB_ZERO"), 0.7},
        {transparent("0 1 0 1", "RGB_ONE", "0.5"), 0.295},
        {transparent("0 0 0 1", "RGB_ONE", "2"), 0},
        {transparent("1 1 1 1", "RGB_ZERO", "-1"), 1},
        {texture + "<transparency><float>1</float></transparency>", 1},
        {"<transparent><texture "
         "texture='mask'/></transparent><transparency><float>0.5</float></transparency>",
         0.5},
    };
    for (const std::string model : {"phong", "lambert", "blinn", "constant"}) {
        for (const auto& [parameters, opacity] : cases) {
            // The emission stands before the parameters in each effect, so the check of it shows
            // that the model's other colours are still read, whatever the case adds.
            const LoadedModel loaded = Load(
                Shading(Effect("e", model, Color("emission", "0 1 0 1") + parameters), Material("m", "e")) +
                Geometry("g", Triangle("s")) + Scene(MeshNode("a", "m")));
            const S3DMaterial& material = loaded.Frame().meshes[0].materials[0];
            EXPECT_NEAR(material.opacity, opacity, 1e-5) << model << parameters;
            EXPECT_THAT(material.emissive, Floats(0, 1, 0)) << model;
        }
    }
}

// One reading in every encoding that is admitted; and no part of a document that is refused, in any of them.
TEST_F(ColladaFrames, EveryAdmittedEncodingGivesTheSameRecords) {
    // The mesh takes its name from the node's id.
    const auto document = [](Text id, Text more_attributes = "") {
        return Document(Geometry("g", Triangle("s")) +
                        Scene(Node(id, Instance("geometry", "g"), more_attributes)));
    };
    const std::string utf8 = document("Caf\xC3\xA9");
    const std::string declared = "<?xml version='1.0' encoding='";
    // The same é is two bytes in UTF-8, one in ISO-8859-1 and a character reference in US-ASCII,
    // which cannot hold it. The UTF-16 texts cover a byte order mark alone, a declaration alone,
    // and both together.
    const std::string encoded[] = {
        "\xEF\xBB\xBF" + declared + "utf-8'?>" + utf8,
        InIso8859_1(declared + "ISO-8859-1'?>" + utf8),
        declared + "US-ASCII'?>" + document("Caf&#xE9;"),
        "\xFF\xFE" + InUtf16(utf8),
        InUtf16(declared + "UTF-16'?>" + utf8),
        "\xFE\xFF" + InUtf16(declared + "UTF-16BE'?>" + utf8, Order::kBigEndian),
    };
    const LoadedModel reference = LoadBytes(utf8);
    // Without this, documents that all gave an empty frame would pass as equal.
    ASSERT_EQ(reference.Frame().meshCount, 1u);
    const std::string expected = reference.Json();
    for (const std::string& bytes : encoded) {
        EXPECT_EQ(LoadBytes(bytes).Json(), expected);
    }

    std::string attributes;
    for (int i = 0; i < limits::kMaxXmlAttributes; ++i)
        attributes += " a" + std::to_string(i) + "='1'";
    // The first has the most attributes that are admitted and the node's id on top. The second
    // declares one encoding in the bytes of another and then changes to UTF-8. In the third, the
    // quote after version= is not closed within the declaration.
    const std::string refused[] = {
        "\xFF\xFE" + InUtf16(document("Caf\xC3\xA9", attributes)),
        InUtf16(declared + "ISO-8859-1'?>") + utf8,
        "<?xml version=' encoding=\"nonsense\"?>" + utf8,
    };
    for (const std::string& bytes : refused) {
        EXPECT_FALSE(LoadBytes(bytes).FindFrame());
    }
}

TEST_F(ColladaFrames, LookAtPlacesTheCamera) {
    const LoadedModel model =
        Load(Camera("c", "<yfov>30</yfov>") +
             Scene(Node("a", "<lookat>4 5 6  1 1 1  0 1 0</lookat>" + Instance("camera", "c"))));
    const S3DCamera& camera = model.Frame().cameras[0];
    // The second triple has to come back as the target itself, about 7.07 units from the eye, and
    // not just as some point in that direction.
    EXPECT_THAT(camera.eye, Floats(4, 5, 6));
    EXPECT_THAT(camera.target, Floats(1, 1, 1));
    EXPECT_EQ(camera.fieldOfView, 30);
}

TEST_F(ColladaFrames, NodesLightsAndCamerasAnimate) {
    const auto animate = [](Text target, Text values) {
        return Animation(target, Source("times", "0 2", 2) + Source("values", values, 2));
    };
    // The second lens has an xfov too, and the animated yfov must still decide the field of view.
    for (const char* lens : {"<yfov sid='fov'>30</yfov>", "<xfov>50</xfov><yfov sid='fov'>30</yfov>"}) {
        const LoadedModel model =
            Load(animate("a/t.Y", "0 8") + animate("lens/fov", "20 60") + animate("lamp/power", "0.5 1") +
                 Geometry("g") + Camera("lens", lens) +
                 Light("lamp", "point", "",
                       "<technique profile='MAYA'><intensity sid='power'>1</intensity></technique>") +
                 Scene(Node("a", "<translate sid='t'>1 0 0</translate>" + Instance("geometry", "g")) +
                       Node("b", Instance("camera", "lens"), "name='Camera'") +
                       Node("c", Instance("light", "lamp"), "name='Light'")));
        // One second is halfway through keys at 0 and 2 seconds. Y goes from 0 to 8 and gives 4,
        // while X keeps the 1 of the node; the angle is 40 between 20 and 60; the intensity is
        // 0.75, which the record holds as 75.
        const S3DFrame& frame = model.Frame(1000);
        EXPECT_THAT(TranslationOf(frame.meshes[0].matrix), Floats(1, 4, 0));
        EXPECT_EQ(frame.cameras[0].fieldOfView, 40) << lens;
        EXPECT_EQ(frame.lights[0].intensity, 75);
    }
}

}  // namespace
}  // namespace zntkit::test::dae
