/*
 * Imports meshes with their normals, UVs, colors, materials and textures, and checks how the
 * reader merges several primitives into one mesh. Most tests put geometry "g" on node "a" through
 * LoadMesh and then look at the mesh or at the node's materials. Others feed in bad indices and
 * counts, or many instances of one geometry, to pin down what is repaired with a warning and what
 * stops the import.
 */
#include "tests/support/to_vector.h"
#include "tests/toolkit/readers/collada/collada_fixture.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"

namespace zntkit::test::dae {
namespace {

// The item of each corner.
template <class Element>
auto Resolve(const Element* element) {
    // Reading through the indices keeps the expectations free of how the direct array is laid out.
    // The result has one entry per index, in corner order.
    std::vector<typename Element::Item> items;
    for (const int index : element->GetIndexArray().GetItems())
        items.push_back(element->GetDirectArray().GetAt(index));
    return items;
}

class ColladaGeometry : public ColladaTest {
protected:
    testing::AssertionResult LoadMesh(Text libraries, Text bindings = "") {
        return Load(libraries + Scene(Node("a", Instance("geometry", "g", bindings))));
    }
    KFbxMesh& Mesh(const char* node = "a") const { return *FindAttribute<KFbxMesh>(node); }

    // The order matters: the material indices of a mesh refer to positions in this list.
    std::vector<std::string> MaterialNames(const char* node) const {
        std::vector<std::string> names;
        for (const KFbxSurfaceMaterial* material : FindNode(node)->Sources<KFbxSurfaceMaterial>())
            names.emplace_back(material->GetName());
        return names;
    }
    KFbxPropertyHandle MaterialProperty(const char* name, int material = 0) const {
        return FindNode("a")->GetMaterial(material)->RootProperty.FindChild(name);
    }
};

// The document has the kinds in the opposite order, so the expected corners show that they are
// grouped by kind and not by position. The triangles have four indices, of which the fourth makes
// no full triangle and is dropped: 3 + 4 + 4 + 3 + 3 corners in five polygons. Polygon 2 is the
// first of the polylist.
TEST_F(ColladaGeometry, PolygonsComeBeforePolylistsAndTriangles) {
    ASSERT_TRUE(
        LoadMesh(Geometry("g", Primitive("triangles", "<p>0 1 2 3</p>") +
                                   Primitive("polylist", "<vcount>4 3</vcount><p>0 1 2 3 1 2 3</p>") +
                                   Primitive("polygons", "<p>0 2 3</p><p>3 0 1 2</p>") + "<lines/>")));
    EXPECT_THAT(ToVector(Mesh().GetPolygonVertices()),
                ElementsAre(0, 2, 3, 3, 0, 1, 2, 0, 1, 2, 3, 1, 2, 3, 0, 1, 2));
    EXPECT_THAT(Mesh().GetPolygonCount(), 5);
    EXPECT_THAT(Mesh().GetPolygonSize(2), 4);
    EXPECT_EQ(Mesh().GetLayer(0)->GetNormals()->GetMappingMode(),
              KFbxLayerElementMappingMode::kByControlPoint);
    EXPECT_THAT(Mesh().GetNormals()->GetAt(3).ToDouble3(), Near(0, 0, 1));
}

TEST_F(ColladaGeometry, PrimitivesWithDifferentInputsArePaddedAndRebased) {
    const std::string sources = Source("n", "1 0 0 0 1 0", 2, 3) + Source("uv1", "1 1 2 2", 2, 2) +
                                Source("uv2", "3 3", 1, 2) + Source("point_colors", "1 0 0  0 1 0", 2, 3) +
                                Source("c", "0 0 1", 1, 3);
    // The second primitive has three indices per corner: point, normal, UV. Its "0 1 0  1 0 1  2 1
    // 1" picks normals 1, 0, 1, which are y, x, y, and UVs 0, 1, 1. The third shares offset 1
    // among three inputs, so a single 0 picks from each of them.
    const std::string primitives =
        Triangle() +
        Primitive("triangles",
                  Input("TEXCOORD", "uv1", 2) + Input("NORMAL", "n", 1) + "<p>0 1 0  1 0 1  2 1 1</p>") +
        Primitive("triangles", Input("TEXCOORD", "uv2", 1) + Input("COLOR", "c", 1) +
                                   Input("TEXCOORD", "uv1", 1, "set='1'") + "<p>0 0 2 0 3 0</p>");
    ASSERT_TRUE(LoadMesh(Geometry("g", sources + primitives, kSquarePoints, Input("COLOR", "point_colors"))));

    const KFbxVector4 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    EXPECT_THAT(ToVector(Mesh().GetNormals()->GetItems()), ElementsAre(z, z, z, y, x, y, z, z, z));
    // Corners of a primitive without the input are padded with zero, which keeps the later ones in
    // step with the polygon corners. A UV input with set 1 goes to layer 1, which is padded for
    // the first six corners.
    const KFbxVector2 none, one{1, 1}, two{2, 2}, three{3, 3};
    EXPECT_THAT(Resolve(Mesh().GetLayer(0)->GetUVs()),
                ElementsAre(none, none, none, one, two, two, three, three, three));
    EXPECT_THAT(Resolve(Mesh().GetLayer(1)->GetUVs()),
                ElementsAre(none, none, none, none, none, none, one, one, one));
    // Colors on the vertices serve the primitives without a COLOR of their own. There are two for
    // four points, so point 2 falls back to white; the third primitive uses its own blue.
    const KFbxColor red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white;
    EXPECT_THAT(Resolve(Mesh().GetLayer(0)->GetVertexColors()),
                ElementsAre(red, green, white, red, green, white, blue, blue, blue));
}

TEST_F(ColladaGeometry, CornerIndexOutsideItsSourceLosesOnlyThatCornersValue) {
    const std::string sources =
        Source("n", "0 0 1", 1, 3) + Source("uv", "0.5 0.5", 1, 2) + Source("c", "1 0 0", 1, 3);
    const std::string inputs = Input("NORMAL", "n", 1) + Input("TEXCOORD", "uv", 1) + Input("COLOR", "c", 1);
    // Each source has a single item, so 7 and -1 are both out of range. The corners keep a default
    // value, white for colors, and each source warns once, for its first bad index. A bad point
    // index is treated more strictly and refuses the document, as the next test shows.
    ASSERT_TRUE(LoadMesh(Geometry("g", sources + Primitive("triangles", inputs + "<p>0 0  1 7  2 -1</p>"))));

    const KFbxVector4 z{0, 0, 1}, none;
    EXPECT_THAT(ToVector(Mesh().GetNormals()->GetItems()), ElementsAre(z, none, none));
    const KFbxVector2 half{0.5, 0.5};
    EXPECT_THAT(Resolve(Mesh().GetLayer(0)->GetUVs()), ElementsAre(half, KFbxVector2(), KFbxVector2()));
    const KFbxColor red{1, 0, 0}, white;
    EXPECT_THAT(Resolve(Mesh().GetLayer(0)->GetVertexColors()), ElementsAre(red, white, white));
    EXPECT_THAT(Messages(), ElementsAre("Warning: index 7 is out of range for <source>: #n",
                                        "Warning: index 7 is out of range for <source>: #uv",
                                        "Warning: index 7 is out of range for <source>: #c"));
}

TEST_F(ColladaGeometry, BadNumbersAndReferencesAreRefused) {
    const auto triangles = [](Text content) {
        return Geometry("g", Source("uv", "0 0", 1, 2) + Primitive("triangles", content));
    };
    const auto polylist = [](Text counts) {
        return Geometry("g", Primitive("polylist", counts + "<p>0 1 2</p>"));
    };
    const std::string bad_counts = "<vcount> does not match <p> in <polylist>";
    // Several numbers are picked to upset plain int arithmetic: 2000000000 points of three numbers
    // exceed an int, and so does the largest offset plus one. The counts "-3 3" add up to zero, so
    // a negative count cannot hide behind a positive one. Index 4 is the first past the four
    // points.
    ExpectRefused({
        {Geometry("g", Triangle(), Source("points", "0 0 0", 2000000000, 3)),
         "reading array in <source>: #points"},
        {triangles(Input("TEXCOORD", "uv", 0, "set='-1'")), "Invalid set in <input>: -1"},
        {triangles(Input("TEXCOORD", "uv", 0, "set='2000000000'")), "Invalid set in <input>: 2000000000"},
        {triangles(Input("TEXCOORD", "uv", -1)), "Invalid offset in <input>: -1"},
        {triangles(Input("TEXCOORD", "uv", 2147483647) + "<p>0 1 2</p>"),
         "<p> is too short for the offsets of its inputs"},
        {triangles("<p>0 1 4</p>"), "index 4 is out of range for <source>: #vertices"},
        {triangles(Input("NORMAL", "none")), "source \"#none\" not found as <source> for <input>"},
        {polylist("<vcount>4</vcount>"), bad_counts},
        {polylist("<vcount>-3 3</vcount>"), bad_counts},
        {polylist(""), bad_counts},
        {Geometry("g", "<triangles/>"), "No vertices defined in mesh "},
        {Geometry("g", "", kSquarePoints, Input("TANGENT", "points")),
         "TANGENT not supported in vertices input"},
        {"<library_geometries><geometry><spline/></geometry></library_geometries>",
         "Unrecognized geometry element: spline"},
        {Shading("", Material("m", "none")), "Effect not found: #none"},
        {Geometry("g", Triangle("s")) + Scene(Node("a", Instance("geometry", "g", Bind("s", "none")))),
         "Library not found: none"},
    });
}

TEST_F(ColladaGeometry, ArrayOfTwelveMegabytesLoads) {
    constexpr int kPointCount = 200'000;
    std::string points;
    // A point takes about 63 characters, so 200,000 of them make one text node of more than twelve
    // million.
    for (int point = 0; point < kPointCount; ++point)
        points += "1.000000000000000000 2.000000000000000000 3.000000000000000000 ";
    ASSERT_TRUE(LoadMesh(Geometry("g", Triangle(), Source("points", points, kPointCount, 3))));
    EXPECT_EQ(Mesh().GetControlPointsCount(), kPointCount);
}

// Ten thousand triangles on two thousand nodes would be twenty million. The empty root node shows
// that the total is worked out up front, not noticed halfway through the building.
TEST_F(ColladaGeometry, InstancesBeyondTheLimitAreRefusedBeforeAnyIsBuilt) {
    std::string indices, nodes;
    for (int triangle = 0; triangle < 10'000; ++triangle)
        indices += "0 1 2 ";
    for (int node = 0; node < 2'000; ++node)
        nodes += Node("n", Instance("geometry", "g"));
    ExpectRefused({{Geometry("g", Primitive("triangles", Element("p", indices))) + Scene(nodes),
                    "The document repeats more data than can be loaded"}});
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(), 0);
}

TEST_F(ColladaGeometry, SmallDocumentRepeatsNoMoreThanItsAllowance) {
    // One polygon of many corners, each of which costs the document two bytes and every copy far more.
    constexpr int kCorners = 4000;
    std::string indices;
    for (int corner = 0; corner < kCorners; ++corner)
        indices += std::to_string(corner % 4) + " ";
    const std::string polygon =
        Primitive("polylist", Element("vcount", std::to_string(kCorners)) + Element("p", indices));
    const auto instances = [&](int count) {
        std::string nodes;
        for (int node = 0; node < count; ++node)
            nodes += Node("n", Instance("geometry", "g"));
        return Geometry("g", polygon) + Scene(nodes);
    };
    ASSERT_TRUE(Load(instances(2)));
    EXPECT_EQ(Mesh("n").GetPolygonVertexCount(), kCorners);

    // At 48 bytes a corner, one copy of 4000 corners is 192,000 bytes. The division rounds down,
    // so the refusal depends on a copy being counted at no less than that. The two instances above
    // stay within the allowance and load.
    const std::string many = instances(limits::kMinRepeatedBytes / (48 * kCorners));
    // Makes sure that the file is too small to earn more than the minimum allowance, which is the
    // bound meant here.
    ASSERT_LT(std::ssize(many), limits::kMinRepeatedBytes / limits::kRepeatedBytesPerFileByte);
    ExpectRefused({{many, "The document repeats more data than can be loaded"}});
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(), 0);
}

TEST_F(ColladaGeometry, EachInstanceBindsTheSymbolsAnew) {
    const auto instance = [](Text id, Text bindings) {
        return Node(id, Instance("geometry", "g", bindings));
    };
    // Materials follow the order of the symbols in the geometry, not that of the bindings: "both"
    // binds B first and still gets blue for A at index 0. Two symbols with one material share an
    // index, and the triangles without a symbol get -1. In "half" the unbound A gets a material
    // named after it, and C, which no triangle uses, is reported. Without bindings, "bare" has no
    // materials at all.
    ASSERT_TRUE(Load(Shading(Effect("e", "phong", ""), Material("red", "e") + Material("blue", "e")) +
                     Geometry("g", Triangle("A") + Triangle("B") + Triangle() + Triangle("A")) +
                     Scene(instance("same", Bind("A", "red") + Bind("B", "red")) +
                           instance("both", Bind("B", "red") + Bind("A", "blue")) +
                           instance("half", Bind("B", "blue") + Bind("C", "red")) + instance("bare", ""))));
    EXPECT_THAT(MaterialNames("same"), ElementsAre("red"));
    EXPECT_THAT(ToVector(Mesh("same").GetMaterialIndices()->GetItems()), ElementsAre(0, 0, -1, 0));
    EXPECT_THAT(MaterialNames("both"), ElementsAre("blue", "red"));
    EXPECT_THAT(ToVector(Mesh("both").GetMaterialIndices()->GetItems()), ElementsAre(0, 1, -1, 0));
    EXPECT_THAT(MaterialNames("half"), ElementsAre("A", "blue"));
    EXPECT_THAT(MaterialNames("bare"), ElementsAre());
    EXPECT_THAT(Messages(), ElementsAre("Material named C not found for node half"));
}

TEST_F(ColladaGeometry, ShadingModelChoosesTheParameters) {
    const std::string parameters = Color("diffuse", "1 0.5 0 1") + Color("specular", "0 1 0 1") +
                                   "<shininess><float>8</float></shininess><reflective/>";
    const auto load = [&](Text model) {
        return LoadMesh(
            Shading(Effect("e", model, parameters), Material("m", "e")) + Geometry("g", Triangle("s")),
            Bind("s", "m"));
    };
    // The parameters stay the same while the model changes, so specular color and shininess show
    // up for phong and blinn but not for lambert. The empty <reflective/> leaves the factor at 0.
    // Of the three, phong alone loads without a message.
    for (const char* model : {"phong", "blinn", "lambert"}) {
        ASSERT_TRUE(load(model));
        const bool shiny = model != std::string("lambert");
        EXPECT_THAT(MaterialProperty("DiffuseColor").Get<KFbxDouble3>(), Near(1, 0.5, 0));
        EXPECT_EQ(MaterialProperty("SpecularColor").IsValid(), shiny);
        EXPECT_EQ(MaterialProperty("ShininessExponent").Get<double>(), shiny ? 8 : 0);
        EXPECT_EQ(MaterialProperty("ReflectionFactor").Get<double>(), 0);
        EXPECT_STRCASEEQ(MaterialProperty("ShadingModel").Get<KString>().CStr(), model);
        // A material is a renamed copy of its effect's.
        EXPECT_THAT(FindNode("a")->GetMaterial(0)->GetInitialName(), testing::StrEq("e"));
        EXPECT_EQ(Messages().empty(), model == std::string("phong"));
    }
}

TEST_F(ColladaGeometry, ImagePathsLoseTheirPrefix) {
    const std::pair<const char*, const char*> paths[] = {{"file:///D|/maps/a.png", "D:/maps/a.png"},
                                                         {"file://a.png", "a.png"},
                                                         {"./a.png", "a.png"},
                                                         {"../a.png", "../a.png"}};
    for (const auto& [written, file_name] : paths) {
        ASSERT_TRUE(
            LoadMesh(Shading(Effect("e", "lambert", "<diffuse><texture texture='i'/></diffuse>"),
                             Material("m", "e"), Element("image", Element("init_from", written), "id='i'")) +
                         Geometry("g", Triangle("s")),
                     Bind("s", "m")));
        EXPECT_STREQ(SourcesOf<KFbxTexture>(MaterialProperty("DiffuseColor"))[0]->GetFileName(), file_name);
        EXPECT_EQ(Messages().empty(), std::string(written) != file_name);
    }
}

TEST_F(ColladaGeometry, TexturesReachEveryMaterialOfTheirEffect) {
    const std::string parameters =
        "<diffuse><texture texture='wood'><extra><technique profile='MAYA'><wrapU>false</wrapU>"
        "<blend_mode>NONE</blend_mode></technique></extra></texture></diffuse>"
        "<transparent><texture texture='mask'/></transparent><emission><texture "
        "texture='sampler'><extra/></texture></emission>";
    const std::string images =
        "<image id='wood'><init_from>./w.png</init_from></image><image "
        "id='mask'><init_from>./m.png</init_from></image>";
    ASSERT_TRUE(LoadMesh(
        Shading(Effect("e", "phong", parameters), Material("m0", "e") + Material("m1", "e"), images) +
            Geometry("g", Triangle("other") + Triangle("m1")),
        Bind("other", "m0") + Bind("m1", "m1")));
    // The missing image is logged as an error, yet the load succeeds and the other two textures
    // are made.
    EXPECT_THAT(Messages(), ElementsAre("ERROR: Image not found: sampler"));
    EXPECT_EQ(scene->GetTextureCount(), 2);
    // Both materials point to the same texture objects, which is why the scene counts two textures
    // and not four.
    for (const int material : {0, 1}) {
        EXPECT_EQ(SourcesOf<KFbxTexture>(MaterialProperty("DiffuseColor", material))[0],
                  scene->GetTexture("wood"));
        EXPECT_EQ(SourcesOf<KFbxTexture>(MaterialProperty("TransparentColor", material))[0],
                  scene->GetTexture("mask"));
    }
    KFbxTexture* wood = scene->GetTexture("wood");
    // The document turns off wrapping for U alone; V keeps repeating.
    EXPECT_EQ(wood->GetWrapModeU(), KFbxTexture::WrapMode::kClamp);
    EXPECT_EQ(wood->GetWrapModeV(), KFbxTexture::WrapMode::kRepeat);
    // Both materials carry wood, but the layer has it just for the triangle whose symbol, "m1", is
    // also the name of its material. The triangle with the symbol "other" gets null.
    EXPECT_THAT(Resolve(Mesh().GetLayer(0)->GetDiffuseTextures()), ElementsAre(nullptr, wood));
    EXPECT_EQ(Mesh().GetLayer(0)->GetDiffuseTextures()->GetBlendMode(),
              KFbxLayerElementBlendMode::kTranslucent);
}

}  // namespace
}  // namespace zntkit::test::dae
