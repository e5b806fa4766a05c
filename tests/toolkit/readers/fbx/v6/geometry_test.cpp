/*
 * Tests how FBX 6 geometry becomes meshes, surfaces, curves, shapes and clusters, above all from
 * data that are short, inconsistent or too large. Narrow tests hand fields to one section reader
 * through ReadFields, which lets them look at the error text or shrink the allowance for copied
 * bytes. The others import a whole scene through Read or ReadAttribute, and so cover connections
 * and import options as well. The suite runs in both encodings, so the expected values must hold
 * for ascii and binary alike.
 */
#include "toolkit/readers/fbx/common/geometry.h"

#include <string>

#include "tests/toolkit/readers/fbx/v6/fixture.h"
#include "toolkit/core/allowance.h"
#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/geometry/surfaces/trim_nurbs_surface.h"
#include "toolkit/readers/fbx/common/layer_elements.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/readers/fbx/v6/reader.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/document/thumbnail.h"

namespace zntkit::test::fbx6 {
namespace {

using testing::ElementsAre;
using Kind = KFbxLayerElementKind;

class Fbx6Geometry : public Fbx6Test {
protected:
    // Runs one section reader over the fields, and answers the text of the error that it leaves on the file.
    template <class Geometry, class Section>
    std::string ReadFields(Section section, Geometry& geometry, const Block& fields) {
        // File, reader and context live just for this call, so a section must not keep them. The
        // geometry comes from the caller and can be examined afterwards.
        OpenedFbx file(fields, {.encoding = GetParam()});
        KFbxImporter& driver = *Make<KFbxImporter>();
        KFbxReaderFbx6 reader(*manager, driver);
        fbx::ReadContext context(zntkit::fbx6::kDialect, reader, driver, file);
        section(context, geometry);
        return file.GetLastErrorString();
    }
};
ZNT_IN_BOTH_ENCODINGS(Fbx6Geometry);

// Point i lies at x = i and takes four numbers, the last being its weight: Points(2) writes 0, 0,
// 0, 1, 1, 0, 0, 1.
FbxField Points(int count, double weight = 1) {
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i)
        numbers.insert(numbers.end(), {1.0 * i, 0, 0, weight});
    return {"Points", Doubles(numbers)};
}

TEST_P(Fbx6Geometry, NegativeIndexClosesAPolygonAndTheLastMayStayOpen) {
    // Ten numbers make three whole points, and the stray 9 is dropped. A negative index ends its
    // polygon and stands for its bitwise complement: -3 is 2, and INT_MIN is INT_MAX, where
    // negating first would overflow. That gives polygons 0 1 2, then INT_MAX alone, then 2 0,
    // which the end of the list closes.
    const auto& mesh = ReadAttribute<KFbxMesh>("Mesh", {{"Vertices", Doubles({0, 0, 0, 1, 0, 0, 1, 1, 0, 9})},
                                                        {"PolygonVertexIndex", 0, 1, -3, INT_MIN, 2, 0},
                                                        {"Edges", 0, 2}});
    EXPECT_EQ(mesh.GetControlPointsCount(), 3);
    EXPECT_THAT(ToVector(mesh.GetPolygonVertices()), ElementsAre(0, 1, 2, INT_MAX, 2, 0));
    EXPECT_THAT((std::vector{mesh.GetPolygonSize(0), mesh.GetPolygonSize(1), mesh.GetPolygonSize(2)}),
                ElementsAre(3, 1, 2));
    EXPECT_THAT(ToVector(mesh.GetMeshEdges()), ElementsAre(0, 2));
}

// The number beside an element's name in a layer picks among the elements of that type, counted
// from 0. Layer 0 names UV 1 and then UV 2, which does not exist, so the later entry must not
// displace the earlier one. Its material and normal entries have no element either and leave those
// slots empty.
TEST_P(Fbx6Geometry, LayersPlaceTheElementsThatTheyName) {
    KFbxMesh& mesh = *Make<KFbxMesh>();
    ReadFields(fbx::ReadLayerElements, mesh,
               {Element("LayerElementUV", "ByVertice", "Direct", {{"UV", 9.0, 9.0}}),
                Element("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                        {{"Name", "Map::Second"}, {"UV", 0.25, 0.5, 7.0}, {"UVIndex", 0, 0}}),
                Element("LayerElementColor", "byvertice", "Index",
                        {{"Colors", 0.5, 0.0, 2.0, 1.0}, {"ColorIndex", 0}}),
                Element("LayerElementSmoothing", "ByEdge", "Index", {{"Smoothing", 0, 5, -1}}),
                Element("LayerElementTexture", "ByPolygon", "Direct", {{"TextureId", 0}}),
                Element("LayerElementEmissive_Textures", "AllSame", "Index",
                        {{"BlendMode", "Add"}, {"TextureAlpha", 1.5}, {"TextureId", 3}}),
                Layer(0, {{"LayerElementUV", 1},
                          {"LayerElementUV", 2},
                          {"LayerElementColor", 0},
                          {"LayerElementSmoothing", 0},
                          {"LayerElementTexture", 0},
                          {"LayerElementEmissive_Textures", 0},
                          {"LayerElementMaterial", 1},
                          {"LayerElementNormal", 0}}),
                Layer(1, {{"LayerElementUV", 1}}), Layer(7, {{"LayerElementUV", 0}})});

    // Layers are counted by their fields, not by their numbers: the one numbered 7 becomes the
    // third, with no empty layers in between.
    ASSERT_EQ(mesh.GetLayerCount(), 3);
    const KFbxLayer& layer = *mesh.GetLayer(0);
    for (const KFbxLayerElementUV* uvs : {layer.GetUVs(), mesh.GetLayer(1)->GetUVs()}) {
        EXPECT_EQ(uvs->GetName(), "Second");
        // Of 0.25, 0.5, 7.0 the first two make a pair, and the 7.0 without a partner is dropped.
        // The name loses its "Map::" prefix.
        EXPECT_THAT(ToVector(uvs->GetDirectArray().GetItems()), ElementsAre(KFbxVector2(0.25, 0.5)));
        EXPECT_EQ(uvs->GetIndexArray().GetCount(), 2);
    }
    // Layers that name the same element get an object each, not a shared one. This is why repeated
    // names cost memory and are charged to the allowance in the limit test below.
    EXPECT_NE(layer.GetUVs(), mesh.GetLayer(1)->GetUVs());
    EXPECT_EQ(mesh.GetLayer(2)->GetUVs(), nullptr);
    // Mapping names are case sensitive: "byvertice" is not recognised and leaves the mode at none,
    // but the colours are still read. The blue of 2.0 is cut to 1, as is the texture alpha of 1.5
    // further down.
    EXPECT_EQ(layer.GetVertexColors()->GetMappingMode(), KFbxLayerElementMappingMode::kNone);
    EXPECT_EQ(layer.GetVertexColors()->GetDirectArray().GetAt(0), KFbxColor(0.5, 0, 1));
    EXPECT_EQ(layer.GetVertexColors()->GetIndexArray().GetCount(), 0);
    // Smoothing is kept as a flag, so 5 and -1 both become 1.
    EXPECT_THAT(ToVector(layer.GetSmoothing()->GetDirectArray().GetItems()), ElementsAre(0, 1, 1));
    // The file says "ByPolygon", but with direct reference the texture element ends up mapped as
    // one for the whole mesh.
    EXPECT_EQ(layer.GetDiffuseTextures()->GetMappingMode(), KFbxLayerElementMappingMode::kAllSame);
    EXPECT_EQ(layer.GetEmissiveTextures()->GetAlpha(), 1);
    EXPECT_EQ(layer.GetEmissiveTextures()->GetBlendMode(), KFbxLayerElementBlendMode::kAdd);
    EXPECT_FALSE(layer.GetMaterials() || layer.GetNormals());
}

TEST_P(Fbx6Geometry, UserDataColumnsGrowToTheLongestAndTextsAreLeftOut) {
    const auto column = [](const char* type, FbxValue values) {
        return FbxField{"UserDataArray",
                        Block{{"UserDataName", type}, {"UserDataType", type}, {"UserData", values}}};
    };
    KFbxMesh& mesh = *Make<KFbxMesh>();
    ReadFields(fbx::ReadLayerElements, mesh,
               {Element("LayerElementUserData", "ByVertice", "Direct", {column("KString", "text")}),
                Element("LayerElementUserData", "ByVertice", "Direct",
                        {{"UserDataId", 4}, column("Integer", Ints({1, 2, 3})), column("Number", 0.5)}),
                Layer(0, {{"LayerElementUserData", 0}})});
    // The layer asks for element 0 and gets the one with id 4, so the element that holds nothing
    // but a text takes no place in the count.
    const KFbxLayerElementUserData& data = *mesh.GetLayer(0)->GetUserData();
    EXPECT_EQ(data.GetId(), 4);
    EXPECT_THAT(ToVector(data.GetDataArray<int>(0)->GetItems()), ElementsAre(1, 2, 3));
    // The number column has one value and the integer column three, so it is filled up with zeros
    // to keep the columns equally long.
    EXPECT_THAT(ToVector(data.GetDataArray<double>(1)->GetItems()), ElementsAre(0.5, 0, 0));
}

// Shape values are offsets, paired with the indexes by position, and the result is absolute. Index
// 1 moves (2, 0, 0) by (0, 1, 0) to (2, 1, 0), index -1 is skipped along with its nines, and index
// 0 has no offset left, so point 0 stays. The mesh has a single normal, so the offset for index 1
// finds no target, while index 0 turns (0, 0, 1) into (1, 0, 1).
TEST_P(Fbx6Geometry, ShapeMovesThePointsAndNormalsThatExist) {
    const Block fields{
        {"Vertices", Doubles({1, 0, 0, 2, 0, 0})},
        Element("LayerElementNormal", "ByVertice", "Direct", {{"Normals", Doubles({0, 0, 1})}}),
        Layer(0, {{"LayerElementNormal", 0}}),
        {"Shape", "Shape::Smile",
         Block{{"Indexes", 1, -1, 0},
               {"Vertices", Doubles({0, 1, 0, 9, 9, 9})},
               {"Normals", Doubles({9, 9, 9, 9, 9, 9, 1, 0, 0})}}}};
    const auto& mesh = ReadAttribute<KFbxMesh>("Mesh", fields);
    ASSERT_EQ(mesh.GetShapeCount(), 1);
    EXPECT_STREQ(mesh.GetShapeName(0), "Smile");
    EXPECT_THAT(ToVector(mesh.GetShape(0)->ControlPoints()),
                ElementsAre(KFbxVector4(1, 0, 0), KFbxVector4(2, 1, 0)));
    EXPECT_THAT(ToVector(mesh.GetShape(0)->GetNormals()->GetItems()), ElementsAre(KFbxVector4(1, 0, 1)));
    EXPECT_EQ(ReadAttribute<KFbxMesh>("Mesh", fields, WithOption(fbx_option::kShape, false)).GetShapeCount(),
              0);
}

// The first layer takes the element without charge. With 20 bytes left, the second layer's copy
// uses 16, and the remaining 4 do not cover the third. That layer still exists, but without UVs,
// and the reader holds an error.
TEST_P(Fbx6Geometry, LayersThatNameOneElementCopyNoMoreThanTheLimit) {
    const auto read = [](fbx::ReadContext& context, KFbxMesh& mesh) {
        // Room for one copy of the 16 bytes of the element.
        context.copied_bytes.Charge(context.copied_bytes.Left() - 20);
        fbx::ReadLayerElements(context, mesh);
        EXPECT_TRUE(context.reader.GetError().HasError());
    };
    KFbxMesh& mesh = *Make<KFbxMesh>();
    ReadFields(read, mesh,
               {Element("LayerElementUV", "ByVertice", "Direct", {{"UV", 0.25, 0.5}}),
                Layer(0, {{"LayerElementUV", 0}}), Layer(1, {{"LayerElementUV", 0}}),
                Layer(2, {{"LayerElementUV", 0}})});
    ASSERT_EQ(mesh.GetLayerCount(), 3);
    EXPECT_NE(mesh.GetLayer(1)->GetUVs(), nullptr);
    EXPECT_EQ(mesh.GetLayer(2)->GetUVs(), nullptr);
}

TEST_P(Fbx6Geometry, ShapesAndInstancesCopyNoMoreThanTheLimit) {
    const auto read = [](fbx::ReadContext& context, KFbxMesh& mesh) {
        // ReadFields sets no options itself, so the lambda supplies them. They must stay alive
        // until ReadMesh and the copy below are done.
        const Owned<KFbxStreamOptions> options(KFbxStreamOptionsFbxReader::Create(&context.manager, ""));
        context.options = static_cast<KFbxStreamOptionsFbxReader*>(options.get());
        // Leaves room for three points. The first shape takes two of them, the second shape would
        // need two more and is refused, and the one left is also too little for the instance's two
        // points. The mesh's own points are not charged, or even the first shape would not fit.
        context.copied_bytes.Charge(context.copied_bytes.Left() - 3 * std::int64_t{sizeof(KFbxVector4)});
        fbx::ReadMesh(context, mesh);
        EXPECT_EQ(mesh.GetShapeCount(), 1);
        EXPECT_TRUE(context.reader.GetError().HasError());
        EXPECT_TRUE(fbx::CreateFromReference<KFbxMesh>(context, "Copy", &mesh)->ControlPoints().empty());
    };
    const Block offsets{{"Indexes", 0}, {"Vertices", Doubles({0, 1, 0})}};
    ReadFields(read, *Make<KFbxMesh>(),
               {{"Vertices", Doubles({1, 0, 0, 2, 0, 0})},
                {"Shape", "Shape::First", offsets},
                {"Shape", "Shape::Second", offsets}});
}

// The three references are built so that a copy of any of them exceeds a megabyte, each by a
// different kind of data. An estimate that overlooks one kind would let its copy through.
TEST_P(Fbx6Geometry, InstancesCountAllThatTheyCopy) {
    constexpr int kItems = 1 << 20;
    KFbxMesh& layered = *Make<KFbxMesh>();
    layered.InitControlPoints(1);
    // The large element sits on the fourth layer, so counting the first layer alone would miss it.
    layered.GetOrCreateLayer(3)->CreateLayerElementOfType(Kind::kUV)->GetDirectArray().Resize(kItems);
    KFbxThumbnail& thumbnail = *Make<KFbxThumbnail>();
    thumbnail.CustomWidth.Set(1024);
    thumbnail.CustomHeight.Set(1024);
    thumbnail.SetSize(ThumbnailSize::kCustom);
    KFbxCluster& cluster = *Make<KFbxCluster>();
    // With eight bytes a weight, 131072 weights fill the megabyte exactly and would still fit. It
    // is the indexes that push the cluster past the limit, so both arrays have to be counted.
    for (int point = 0; point < kItems / 8; ++point)
        cluster.AddControlPointIndex(point, 1.0);

    for (KFbxObject* reference : std::initializer_list<KFbxObject*>{&layered, &thumbnail, &cluster}) {
        SCOPED_TRACE(reference->GetClassId().GetName());
        const auto read = [&](fbx::ReadContext& context, KFbxMesh&) {
            // Room for a copy of a megabyte, but not for one of the reference.
            context.copied_bytes.Charge(context.copied_bytes.Left() - (1 << 20));
            const KFbxClassId id = reference->GetClassId();
            // A refused copy still yields an object, not null, but one that has no link to its
            // reference.
            KFbxObject* copy = fbx::CreateGenericFromReference(context, "Copy", reference, id, id);
            EXPECT_TRUE(context.reader.GetError().HasError());
            EXPECT_EQ(copy->GetTemplateObject(), nullptr);
        };
        ReadFields(read, *Make<KFbxMesh>(), {});
    }
}

// The lambda needs just the context that ReadFields builds, so the mesh and the fields are empty.
// Every step starts again from the same saved allowance, and the templates added for one class do
// not affect the steps for the others.
TEST_P(Fbx6Geometry, TemplateAddsNoPropertiesPastTheLimit) {
    const auto read = [](fbx::ReadContext& context, KFbxMesh&) {
        const Allowance allowance = context.copied_bytes;
        // Leaves `room` of the whole allowance.
        const auto leave = [&](std::int64_t room) {
            context.copied_bytes = allowance;
            context.copied_bytes.Charge(allowance.Left() - room);
        };
        // Values of the class's own properties cost nothing.
        Owned<KFbxCamera> lens(KFbxCamera::Create(&context.manager, ""));
        lens->FieldOfView.Set(10.0);
        context.templates.Add(KFbxCamera::ClassId, Owned<KFbxObject>(lens.release()));
        // Even with nothing left, the field of view must arrive, since the camera already has that
        // property and only its value changes.
        leave(0);
        KFbxCamera* camera = KFbxCamera::Create(&context.manager, "");
        fbx::ApplyTemplate(context, camera);
        EXPECT_EQ(camera->FieldOfView.Get(), 10.0);
        EXPECT_FALSE(context.reader.GetError().HasError());

        Owned<KFbxObject> model(KFbxNode::Create(&context.manager, ""));
        // The node class has no "Mass" of its own, so applying the template must create the
        // property on the new node, and that is charged.
        KFbxPropertyHandle::CreateOnObject(model.get(), "Mass", DataType::kNumber).Set(2.0);
        context.templates.Add(KFbxNode::ClassId, std::move(model));
        // The large room comes first because the error stays on the reader: in the other order the
        // check that no error is set would fail. For the same reason the text cases below do not
        // look at the error.
        for (const std::int64_t room : {std::int64_t{1} << 20, std::int64_t{16}}) {
            leave(room);
            KFbxNode* node = KFbxNode::Create(&context.manager, "");
            fbx::ApplyTemplate(context, node);
            EXPECT_EQ(node->RootProperty.FindChild("Mass").IsValid(), room > 16) << room;
            EXPECT_EQ(context.reader.GetError().HasError(), room == 16) << room;
        }

        // A text that the template sets is copied into every object, so its length counts.
        const KString text(std::string(4096, 'x').c_str());
        Owned<KFbxLight> bulb(KFbxLight::Create(&context.manager, ""));
        bulb->FileName.Set(text);
        context.templates.Add(KFbxLight::ClassId, Owned<KFbxObject>(bulb.release()));
        // The text of 4096 characters fits into a megabyte but not into 1024 bytes, where the
        // light keeps its own file name.
        for (const std::int64_t room : {std::int64_t{1} << 20, std::int64_t{1024}}) {
            leave(room);
            KFbxLight* light = KFbxLight::Create(&context.manager, "");
            fbx::ApplyTemplate(context, light);
            EXPECT_EQ(light->FileName.Get() == text, room > 1024) << room;
        }
    };
    ReadFields(read, *Make<KFbxMesh>(), {});
}

// The stored transform is relative to the link, and the cluster answers the product, with the link
// applied last. For "Moved", (1, 2, 3) shifted by (10, 0, 0) is (11, 2, 3); for "Scaled", the link
// doubles it first, which gives (2, 4, 6) and then (12, 4, 6).
TEST_P(Fbx6Geometry, ClusterTransformIsCombinedWithItsLink) {
    const auto cluster = [](const char* name, FbxValue transform, FbxValue link) {
        return FbxField{"Deformer", name, "Cluster",
                        Block{{"Mode", "TOTAL1"},
                              {"Indexes", 4, 7},
                              {"Weights", 0.5},
                              {"Transform", transform},
                              {"TransformLink", link}}};
    };
    ASSERT_TRUE(Read(Scene(
        {cluster("Moved", Matrix(1, 2, 3), Matrix(10, 0, 0)),
         cluster("Scaled", Matrix(1, 2, 3), Matrix(10, 0, 0, 2)),
         cluster("Sheared", Doubles({1, 0, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), Matrix(0, 0, 0))})));
    const KFbxCluster& moved = *Member<KFbxCluster>("Moved");
    EXPECT_EQ(moved.GetTransformMatrix().GetT(), KFbxVector4(11, 2, 3));
    EXPECT_EQ(moved.GetTransformLinkMatrix().GetT(), KFbxVector4(10, 0, 0));
    EXPECT_EQ(moved.GetLinkMode(), KFbxClusterLinkMode::kTotalOne);
    // Two indexes came with one weight, so the missing one is filled in as 0 to keep both lists
    // equally long.
    EXPECT_THAT(ToVector(moved.GetControlPointWeights()), ElementsAre(0.5, 0));
    // The second row (3, 4, 0) leans towards the first. The shear is removed, but the length
    // stays: the root of 9 + 16 is 5, so the row becomes (0, 5, 0).
    EXPECT_EQ(Member<KFbxCluster>("Scaled")->GetTransformMatrix().GetT(), KFbxVector4(12, 4, 6));
    EXPECT_EQ(KFbxVector4(Member<KFbxCluster>("Sheared")->GetStoredMatrices().transform[1]),
              KFbxVector4(0, 5, 0));
}

// Links written inside the mesh are gathered as clusters of a single skin, even one without a
// block, such as "Knee". The transform is combined with its link here too, so 1 and 2 give 3.
TEST_P(Fbx6Geometry, LinkFieldsMakeOneSkin) {
    const Block fields{
        {"Link", "Model::Hip", Block{{"Transform", Matrix(1, 0, 0)}, {"TransformLink", Matrix(2, 0, 0)}}},
        {"Link", "Knee"}};
    const auto* skin = ReadAttribute<KFbxMesh>("Mesh", fields).GetSrc<KFbxSkin>();
    ASSERT_TRUE(skin && skin->GetClusterCount() == 2);
    EXPECT_EQ(skin->GetCluster(0)->GetLinkName(), "Hip");
    EXPECT_EQ(skin->GetCluster(0)->GetTransformMatrix().GetT().x, 3);
    EXPECT_EQ(
        ReadAttribute<KFbxMesh>("Mesh", fields, WithOption(fbx_option::kLink, false)).GetDeformerCount(), 0);
}

// The cases expect two degrees of failure. A bad knot vector, multiplicity, form or weight is
// reported, but the six points stay. If order, dimensions and point count do not fit together, the
// surface gets no points at all.
TEST_P(Fbx6Geometry, NurbDataAreCheckedAgainstEachOther) {
    const struct {
        Block changes;
        const char* error;
        int point_count;
    } cases[] = {
        {{{"KnotVectorU", Doubles({0, 0, 1, 1})}}, "", 6},
        {{{"KnotVectorU", Doubles({0, 0, 1})}}, "U knot vector", 6},
        {{{"MultiplicityV", 1, 1}}, "Multiplicity V", 6},
        {{{"Form", "Open", "Spiral"}}, "Type of nurb unknown", 6},
        {{Points(6, 0.00001)}, "Weight of control point", 6},
        {{Points(5)}, "Control point definition", 0},
        {{{"Dimensions", 65536, 65536}}, "Control point definition", 0},
        {{{"Dimensions", -2, -3}}, "Control point definition", 0},
        {{{"NurbOrder", INT_MAX, 2}}, "Control point definition", 0},
    };
    // The structured binding copies the case, so its fields can be extended although the table is
    // const.
    for (auto [fields, error, point_count] : cases) {
        // The first field of a name is the one that is read.
        fields.insert(fields.end(),
                      {{"NurbOrder", 2, 2}, {"Form", "OPEN", "Closed"}, {"Dimensions", 2, 3}, Points(6)});
        KFbxNurb& nurb = *Make<KFbxNurb>();
        const std::string reported = ReadFields(fbx::ReadNurbFields, nurb, fields);
        EXPECT_TRUE(*error ? reported.starts_with(error) : reported.empty()) << error << ": " << reported;
        EXPECT_EQ(nurb.GetControlPointsCount(), point_count) << error;
        if (point_count == 0) continue;
        // "Closed" means periodic for this older kind of surface, while the NurbsSurface in the
        // last test reads the same word as closed. An unknown form such as "Spiral" ends up
        // periodic as well.
        EXPECT_EQ(nurb.GetVType(), KFbxNurbType::kPeriodic);
        // Only the first case supplies a usable U knot vector, which ends in 1. In the others the
        // knots stay zero.
        EXPECT_EQ(nurb.GetUKnotVector().back(), *error ? 0 : 1);
    }
}

TEST_P(Fbx6Geometry, PatchMayLackAFewPointsButNotMost) {
    // Dimensions 2 by 1 call for two points and the file has numbers for one, so the last becomes
    // the origin with weight 1. The patch of 1000 by 1000 below has no point data and stays empty,
    // so a few bytes of file cannot demand a million points.
    const auto& patch = ReadAttribute<KFbxPatch>("Patch", {{"PatchType", "bspline", "Linear"},
                                                           {"Dimensions", 2, 1},
                                                           {"Step", 3, 5},
                                                           {"Closed", 0, 1},
                                                           {"Points", Doubles({1, 2, 3})}});
    EXPECT_EQ(std::pair(patch.GetUType(), patch.GetVType()),
              std::pair(KFbxPatchType::kBSpline, KFbxPatchType::kLinear));
    EXPECT_TRUE(patch.GetVClosed() && patch.GetVStep() == 5);
    EXPECT_THAT(patch.ControlPoints().back().ToDouble4(), ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(ReadAttribute<KFbxPatch>("Patch", {{"Dimensions", 1000, 1000}}).GetControlPointsCount(), 0);
}

// The connections run from part to whole: the sheet and the boundary go into the trimmed surface,
// the arc into the boundary. "Arc" has 5 points and order 3, hence 8 knots.
TEST_P(Fbx6Geometry, TrimmedSurfaceIsAssembledFromItsConnections) {
    ASSERT_TRUE(Read(Scene(
        {{"Geometry", "Geometry::Trim", "TrimNurbsSurface", Block{{"FlipNormals", 1}}},
         {"Geometry", "Geometry::Sheet", "NurbsSurface",
          Block{{"NurbsSurfaceOrder", 2, 2}, {"Form", "Closed", "Open"}, {"Dimensions", 2, 2}, Points(4)}},
         {"Geometry", "Geometry::Rim", "Boundary", Block{}},
         {"Geometry", "Geometry::Arc", "NurbsCurve",
          Block{{"Order", 3}, Points(5), {"KnotVector", Doubles({0, 0, 0, 1, 2, 3, 3, 3})}}},
         {"Geometry", "Geometry::Torn", "NurbsCurve",
          Block{{"Order", 3}, {"Points", Doubles({1, 2, 3, 1, 5, 6})}}}},
        {Connect("Geometry::Sheet", "Geometry::Trim"), Connect("Geometry::Rim", "Geometry::Trim"),
         Connect("Geometry::Arc", "Geometry::Rim")})));
    const auto& trim = *Member<KFbxTrimNurbsSurface>("Trim");
    EXPECT_TRUE(trim.GetFlipNormals());
    EXPECT_EQ(trim.GetBoundaryCount(), 1);
    EXPECT_EQ(trim.GetNurbsSurface()->GetUType(), KFbxNurbType::kClosed);
    EXPECT_EQ(Member<KFbxNurbsCurve>("Arc")->GetKnotVector().back(), 3);
    // Six numbers do not divide into points of four, so the curve gets none, unlike mesh vertices,
    // where just the remainder is dropped. The curve is connected to nothing, and Member finds it
    // all the same.
    EXPECT_EQ(Member<KFbxNurbsCurve>("Torn")->GetControlPointsCount(), 0);
}

}  // namespace
}  // namespace zntkit::test::fbx6
