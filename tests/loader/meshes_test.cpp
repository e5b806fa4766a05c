/*
 * Checks how polygons, layer elements, materials and textures become mesh records. Each test puts
 * a small mesh into the fixture's scene, calls Build and reads the frame. The polygon tests are
 * the largest part: a polygon of n corners has to give n - 2 triangles, fanned from its first
 * corner where that stays inside it and otherwise cut ear by ear, as long as the clipping work
 * lasts. Most of these use the indexed layout, where the corners of each triangle can be compared
 * directly, and those on areas, normals and layers read the vertices of the groups.
 */
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/loader/conversion_fixture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"

namespace zntkit::loader {
namespace {

using Mapping = KFbxLayerElementMappingMode;
using Reference = KFbxLayerElementReferenceMode;
using testing::ElementsAre;

// Giving indices is what makes the element indexed; without them its items are read directly.
// Neither list is checked against the mesh, so a test can pass one that is too short or points
// nowhere.
template <typename Element>
Element* MakeElement(KFbxMesh* mesh, Mapping mapping, std::initializer_list<typename Element::Item> items,
                     std::initializer_list<int> indices = {}) {
    Element* element = Element::Create(mesh);
    element->SetMappingMode(mapping);
    element->SetReferenceMode(indices.size() > 0 ? Reference::kIndexToDirect : Reference::kDirect);
    if (items.size() > 0) element->GetDirectArray().Assign(items);
    element->GetIndexArray().Assign(indices);
    return element;
}

class Meshes : public ConversionTest {
protected:
    // Works after a Build with the groups layout, and looks into the first group of the first
    // mesh.
    const S3DVertex& Vertex(int triangle, int corner) {
        return frame->meshes->groups->triangles[triangle].vertices[corner];
    }

    // A node whose mesh is one polygon over all the corners, in their order.
    KFbxNode* AddPolygonNode(const char* name, const std::vector<KFbxVector4>& corners) {
        KFbxMesh* mesh = KFbxMesh::CreateInScene(scene, "");
        mesh->AdoptControlPoints({corners.begin(), corners.end()});
        mesh->BeginPolygon();
        for (int corner = 0; corner < static_cast<int>(corners.size()); ++corner)
            mesh->AddPolygon(corner);
        mesh->EndPolygon();
        return AddNode(name, mesh);
    }

    template <typename Material>
    Material* AddMaterial(KFbxNode* node) {
        Material* material = Material::CreateInScene(scene, "");
        node->AddMaterial(material);
        return material;
    }
};

TEST_F(Meshes, PolygonsFanFromTheFirstCornerAndBadOnesGiveNothing) {
    AddNode("Empty", Make<KFbxMesh>());
    // The points are 0 to 4, so 5 and -1 lie outside. Polygons with fewer than three corners or
    // with such a point are left out whole, and the 5 - 2 = 3 triangles all come from the second
    // one.
    AddNode("Mesh", MakeMesh({{0}, {0, 1, 2, 3, 4}, {0, 1}, {0, 1, 5}, {-1, 1, 2}, {}}));
    settings.layout = S3DMeshLayout::kIndexed;
    settings.bounding_boxes = true;

    // The node Empty has a mesh without triangles and gets no record.
    ASSERT_EQ(Build().meshCount, 1u);
    const S3DMesh& mesh = *frame->meshes;
    ASSERT_EQ(mesh.triangleCount, 3u);
    EXPECT_THAT(mesh.indices[0].indices, ElementsAre(0, 1, 2));
    EXPECT_THAT(mesh.indices[1].indices, ElementsAre(0, 2, 3));
    EXPECT_THAT(mesh.indices[2].indices, ElementsAre(0, 3, 4));
    // Without colours, materials or texture coordinates a vertex gets this grey and zeros.
    EXPECT_THAT(mesh.vertices[4].color, Floats(0.8, 0.8, 0.8, 1));
    EXPECT_EQ(mesh.vertices[4].v, 0.0f);
    EXPECT_THAT(mesh.bboxMax, Floats(2, 2, 5));
}

// A star whose points alternate between two radii, in the x-y plane, counter-clockwise.
std::vector<KFbxVector4> MakeStar(int corners) {
    std::vector<KFbxVector4> points;
    for (int corner = 0; corner < corners; ++corner) {
        const double angle = 2 * std::numbers::pi * corner / corners;
        // The number of corners must be even, or two outer points would meet where the star
        // closes.
        const double radius = corner % 2 == 0 ? 1.0 : 0.5;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0);
    }
    return points;
}

KFbxVector4 Widen(const S3DVertex& vertex) {
    return {vertex.position[0], vertex.position[1], vertex.position[2]};
}

// Twice the area that the triangle shows to the side that `facing` looks from; negative from behind.
double FacingArea(const S3DTriangle& triangle, const KFbxVector4& facing) {
    // The facing has to be of length 1 for this to be an area. For the dart below, triangle 1, 2,
    // 3 gives 6 and triangle 0, 1, 3 gives 6.
    const KFbxVector4 first = Widen(triangle.vertices[0]);
    return (Widen(triangle.vertices[1]) - first)
        .CrossProduct(Widen(triangle.vertices[2]) - first)
        .DotProduct(facing);
}

// Twice the polygon's area, seen from the same side.
double FacingArea(std::span<const KFbxVector4> corners, const KFbxVector4& facing) {
    double area = 0;
    // The sum over the edges, with the remainder leading from the last corner back to the first.
    // For the dart it is 0 + 16 - 4 + 0 = 12, the same as its two triangles together.
    for (std::size_t corner = 0; corner < corners.size(); ++corner)
        area += corners[corner].CrossProduct(corners[(corner + 1) % corners.size()]).DotProduct(facing);
    return area;
}

TEST_F(Meshes, PolygonThatIsNotConvexIsCutIntoTrianglesThatStayInsideAndFaceAsItDoes) {
    struct Case {
        const char* name;
        std::vector<KFbxVector4> corners;
        KFbxVector4 facing;
    };
    // With 0.6 and 0.8 the slope has length 1, so the tilted L keeps its side lengths and its
    // facing is a unit vector.
    const double c = 0.6;
    const double s = 0.8;
    const Case cases[] = {
        {"dart", {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}}, {0, 0, 1}},
        {"dart seen from below", {{1, 2, 0}, {0, 4, 0}, {4, 2, 0}, {0, 0, 0}}, {0, 0, -1}},
        {"tilted L",
         {{0, 0, 0}, {2, 0, 0}, {2, c, s}, {1, c, s}, {1, 2 * c, 2 * s}, {0, 2 * c, 2 * s}},
         {0, -s, c}},
        {"C",
         {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 2, 0}, {3, 2, 0}, {3, 3, 0}, {0, 3, 0}},
         {0, 0, 1}},
        {"star", MakeStar(256), {0, 0, 1}},
        {"larger star", MakeStar(300), {0, 0, 1}},
    };
    for (const Case& polygon : cases) {
        AddPolygonNode(polygon.name, polygon.corners);
    }

    const S3DFrame& built = Build();
    ASSERT_EQ(built.meshCount, std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& polygon = cases[index];
        SCOPED_TRACE(polygon.name);
        const S3DMesh& record = built.meshes[index];
        ASSERT_EQ(record.groupCount, 1u);
        ASSERT_EQ(record.triangleCount, polygon.corners.size() - 2);
        double area = 0;
        for (const S3DTriangle& triangle : Triangles(*record.groups)) {
            // The sum alone would not find a fold: a fan over the dart gives 16 and -4, which is
            // also 12. The sign finds that triangle, while the sum finds one that is missing or
            // doubled.
            EXPECT_GT(FacingArea(triangle, polygon.facing), 0);
            area += FacingArea(triangle, polygon.facing);
        }
        EXPECT_NEAR(area, FacingArea(polygon.corners, polygon.facing), 1e-4);
    }
}

// Bending back does not by itself call for ears. From the first corner, the diagonal to the third
// runs through the corner that bends back in the first two darts, so their fan stays inside.
TEST_F(Meshes, PolygonThatIsNotConvexKeepsTheFanWhereTheFanStaysInside) {
    // Darts that bend back at their first and third corners, and one that the fan would fold.
    const std::vector<KFbxVector4> darts[] = {{{1, 2, 0}, {0, 0, 0}, {4, 2, 0}, {0, 4, 0}},
                                              {{4, 2, 0}, {0, 4, 0}, {1, 2, 0}, {0, 0, 0}},
                                              {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}}};
    for (const std::vector<KFbxVector4>& corners : darts) {
        AddPolygonNode("Dart", corners);
    }
    // A second node that carries the last dart gets the same cut.
    AddNode("Again", scene->GetRootNode()->GetChild(2)->GetNodeAttribute());
    settings.layout = S3DMeshLayout::kIndexed;
    const S3DFrame& built = Build();
    ASSERT_EQ(built.meshCount, 4u);
    for (const int dart : {0, 1}) {
        EXPECT_THAT(built.meshes[dart].indices[0].indices, ElementsAre(0, 1, 2));
        EXPECT_THAT(built.meshes[dart].indices[1].indices, ElementsAre(0, 2, 3));
    }
    for (const int cut : {2, 3}) {
        // Triangle 0, 1, 2 would cover corner 3 at (1, 2), so it is no ear. Corner 2 is cut off
        // instead as 1, 2, 3, which leaves 0, 1, 3.
        EXPECT_THAT(built.meshes[cut].indices[0].indices, ElementsAre(1, 2, 3));
        EXPECT_THAT(built.meshes[cut].indices[1].indices, ElementsAre(0, 1, 3));
    }
}

// Points on one line, points that coincide, edges that cross and a coordinate that is not a number
// have no proper cut. The count must still hold, because the record's size depends on it, and no
// corner may be dropped.
TEST_F(Meshes, DegeneratePolygonGivesATriangleForEachCornerPastTheSecond) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<KFbxVector4> cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}},
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, {1, 3, 0}, {1, -1, 0}},
        {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {nan, 2, 0}},
        {{0, 0, 0}, {0, 0, 0}, {2, 2, 0}, {2, 2, 0}},
        {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {0, 4, 0}, {1, 2, 0}, {0, 4, 0}},
    };
    for (const std::vector<KFbxVector4>& corners : cases) {
        AddPolygonNode("Degenerate", corners);
    }
    settings.layout = S3DMeshLayout::kIndexed;

    const S3DFrame& built = Build();
    ASSERT_EQ(built.meshCount, std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const S3DMesh& record = built.meshes[index];
        ASSERT_EQ(record.triangleCount, cases[index].size() - 2);
        // Each mesh is one polygon that uses its points in order, so a vertex index is also a
        // corner index. An index past the last corner makes at() throw.
        std::vector<int> uses(cases[index].size());
        for (const S3DIndexTriangle& triangle : Indices(record)) {
            for (const std::uint32_t corner : triangle.indices)
                ++uses.at(corner);
        }
        EXPECT_EQ(std::count(uses.begin(), uses.end(), 0), 0) << "every corner is in some triangle";
    }
}

// The order of the nodes matters. The first dart is cut properly, the star asks for more than is
// left, and from then on even the second dart is refused, although its cut would cost no more than
// the first one did.
TEST_F(Meshes, OnceTheClippingWorkIsSpentEveryPolygonLeftFansFromItsFirstCorner) {
    const std::vector<KFbxVector4> dart{{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}};
    for (const std::vector<KFbxVector4>& corners : {dart, MakeStar(300), dart}) {
        AddPolygonNode("Polygon", corners);
    }
    // Enough for the first dart, far too little for the star.
    clipping_work = 100;
    settings.layout = S3DMeshLayout::kIndexed;

    const S3DFrame& built = Build();
    ASSERT_EQ(built.meshCount, 3u);
    EXPECT_THAT(built.meshes[0].indices[0].indices, ElementsAre(1, 2, 3));
    EXPECT_THAT(built.meshes[0].indices[1].indices, ElementsAre(0, 1, 3));
    for (const int fan : {1, 2}) {
        SCOPED_TRACE(fan);
        const S3DMesh& record = built.meshes[fan];
        for (std::uint32_t triangle = 0; triangle < record.triangleCount; ++triangle)
            EXPECT_THAT(record.indices[triangle].indices, ElementsAre(0, triangle + 1, triangle + 2));
    }
}

// Five polygons meet four indices. Those with 2 go to group 2, 99 and the polygon without an index
// go to group 3, which stands for the extra material after the node's three, and -5 goes to group
// 0.
TEST_F(Meshes, TrianglesAreSortedByMaterialAndStrayIndicesGoToTheLastGroup) {
    KFbxMesh* mesh = MakeMesh({{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 0}, {4, 0, 1}});
    KFbxNode* node = AddNode("Mesh", mesh);
    for (int i = 0; i < 3; ++i) {
        AddMaterial<KFbxSurfaceLambert>(node);
    }
    mesh->GetLayer(0)->SetMaterials(
        MakeElement<KFbxLayerElementMaterial>(mesh, Mapping::kByPolygon, {}, {2, 99, -5, 2}));
    settings.layout = S3DMeshLayout::kIndexed;

    const S3DMesh& record = *Build().meshes;
    EXPECT_EQ(record.materialCount, 4u);
    std::vector<std::pair<int, int>> groups;
    for (const S3DTriangleGroup& group : Groups(record)) {
        groups.emplace_back(group.material, group.triangleCount);
    }
    // Group 1 has no triangles and so no record.
    EXPECT_THAT(groups, ElementsAre(std::pair{0, 1}, std::pair{2, 2}, std::pair{3, 2}));
    std::vector<int> first_corners;
    for (const S3DIndexTriangle& triangle : Indices(record)) {
        first_corners.push_back(triangle.indices[0]);
    }
    // Each polygon starts at the point of its own number, so this reads as the order of the
    // polygons: 2, then 0 and 3, then 1 and 4. Within a group they keep the order of the mesh.
    EXPECT_THAT(first_corners, ElementsAre(2, 0, 3, 1, 4));
}

TEST_F(Meshes, LayerElementsAreReadByTheirMappingAndReference) {
    KFbxMesh* mesh = MakeMesh({{3, 2, 1}, {0, 1, 2}});
    AddNode("Mesh", mesh);
    KFbxLayer& layer = *mesh->GetLayer(0);
    layer.SetUVs(
        MakeElement<KFbxLayerElementUV>(mesh, Mapping::kByPolygonVertex, {{-0.25, 1.5}, {1.25, 0.5}}));
    layer.SetVertexColors(
        MakeElement<KFbxLayerElementVertexColor>(mesh, Mapping::kByPolygon, {{1, 0, 0}}, {0, 7}));
    layer.SetNormals(MakeElement<KFbxLayerElementNormal>(mesh, Mapping::kByPolygonVertex,
                                                         {{1, 0, 0}, {0, 1, 0}}, {1, -1}));

    // The elements are shorter than the six corners need. A u of -0.25 comes out as 0.75 while
    // 1.25 stays as it is.
    Build();
    EXPECT_THAT((std::array{Vertex(0, 0).u, Vertex(0, 0).v, Vertex(0, 1).u, Vertex(0, 1).v}),
                Floats(0.75, 0.5, 1.25, 0.5));
    EXPECT_THAT(Vertex(0, 2).color, Floats(1, 0, 0, 1));
    // Colour index 7 points past the one item, so the second polygon is white.
    EXPECT_THAT(Vertex(1, 0).color, Floats(1, 1, 1, 1));
    // Index 1 picks the second normal. The next corner has index -1 and the one after it has none,
    // and both get zeros.
    EXPECT_THAT(Vertex(0, 0).normal, Floats(0, 1, 0));
    EXPECT_THAT(Vertex(0, 1).normal, Floats(0, 0, 0));
    EXPECT_THAT(Vertex(0, 2).normal, Floats(0, 0, 0));
}

TEST_F(Meshes, NormalsByControlPointAreRecomputedReversedAndThoseByPolygonDropped) {
    KFbxMesh* mesh = MakeMesh();
    AddNode("Mesh", mesh);
    mesh->GetLayer(0)->SetNormals(
        MakeElement<KFbxLayerElementNormal>(mesh, Mapping::kByPolygon, {{1, 0, 0}}));
    Build();
    EXPECT_THAT(Vertex(0, 0).normal, Floats(0, 0, 0));

    mesh->GetLayer(0)->GetNormals()->SetMappingMode(Mapping::kByControlPoint);
    Build();
    // The square runs counter-clockwise and would face +z, so the result is reversed, and the
    // stored (1, 0, 0) has no part in it.
    EXPECT_THAT(Vertex(0, 0).normal, Floats(0, 0, -1));
    // Every record computes them anew, so the mesh keeps none in between.
    EXPECT_EQ(mesh->GetNormals()->GetCount(), 0);
    // A take from 0 to 0 still holds one frame, and its normals are computed again although the
    // mesh has none left.
    const std::vector<FramePtr> take = builder->BuildTakeFrames(KTime{}, KTime{}, settings);
    ASSERT_EQ(take.size(), 1u);
    EXPECT_THAT(take[0]->meshes->groups->triangles[1].vertices[2].normal, Floats(0, 0, -1));
}

TEST_F(Meshes, EachMaterialClassHasItsOwnRules) {
    KFbxNode* node = AddNode("Mesh", MakeMesh());
    auto* lambert = AddMaterial<KFbxSurfaceLambert>(node);
    auto* black_glow = AddMaterial<KFbxSurfacePhong>(node);
    auto* red_glow = AddMaterial<KFbxSurfacePhong>(node);
    auto* other = AddMaterial<KFbxSurfaceMaterial>(node);
    // The same values go into all three, apart from the black glow, so that any difference in the
    // records comes from the class of the material.
    for (KFbxSurfaceLambert* material :
         std::initializer_list<KFbxSurfaceLambert*>{lambert, black_glow, red_glow}) {
        material->GetEmissiveColor().Set({material == black_glow ? 0.0 : 1.0, 0, 0});
        material->GetEmissiveFactor().Set(0.5);
        material->GetTransparentColor().Set({1, 0, 0});
        material->GetTransparencyFactor().Set(0.5);
    }
    KFbxPropertyHandle::CreateOnObject(other, "DiffuseColor", DataType::kColor).Set(KFbxDouble3{0, 1, 0});

    const S3DMaterial* materials = Build().meshes->materials;
    // Lambert multiplies its emissive colour by the factor, 1 * 0.5. Phong takes the colour alone,
    // as in materials[2], unless it is black, in which case the factor stands in as a grey.
    EXPECT_THAT(materials[0].emissive, Floats(0.5, 0, 0));
    EXPECT_THAT(materials[0].specular, Floats(1, 1, 1));
    EXPECT_THAT(materials[1].emissive, Floats(0.5, 0.5, 0.5));
    EXPECT_THAT(materials[2].emissive, Floats(1, 0, 0));
    EXPECT_THAT(materials[3].diffuse, Floats(0, 1, 0));
    // The entry after the node's four materials is the default one.
    EXPECT_THAT(materials[4].diffuse, Floats(0.8, 0.8, 0.8));
    EXPECT_THAT((std::array{materials[0].opacity, materials[2].opacity, materials[3].opacity}),
                Floats(0.5, 0.85, 1));
}

TEST_F(Meshes, TextureKeepsItsFileNameHoweverLongItsFolder) {
    KFbxMesh* mesh = MakeMesh();
    KFbxNode* node = AddNode(std::string(300, 'n').c_str(), mesh);
    mesh->InitMaterialIndices(Mapping::kAllSame);
    KFbxTexture* texture = KFbxTexture::CreateInScene(scene, "Glass");
    // The folder alone is longer than the 259 characters that the node's name is cut to below. The
    // file name has to be taken off the path before any such cut, or it would be lost.
    texture->SetFileName("D:\\" + std::string(300, 'd') + "\\verre é.tga");
    AddMaterial<KFbxSurfacePhong>(node)->GetTransparentColor().ConnectSrcObject(texture);
    settings.model_folder = u"scenes/";

    const S3DMesh& record = *Build().meshes;
    EXPECT_EQ(record.name, std::string(259, 'n'));
    // The texture hangs on the transparent colour, so it is listed there and not among the diffuse
    // ones.
    EXPECT_EQ(record.diffuseTextures, nullptr);
    ASSERT_EQ(record.groups->transparencyTexture, 0);
    // The model's folder is put in front as it is given, so it has to end in its own slash.
    EXPECT_EQ(std::u16string_view{record.transparencyTextures->path}, u"scenes/verre é.tga");
}

}  // namespace
}  // namespace zntkit::loader
