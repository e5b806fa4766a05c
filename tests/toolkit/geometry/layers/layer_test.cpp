/*
 * Tests a mesh's layers and the elements in their slots: who owns an element, how arrays follow
 * the mapping and reference modes, and how copies and saved content reproduce them. Elements
 * belong to the mesh they were created for, while slots only refer to them, so one element can sit
 * in several slots. Materials and indexed textures are looked up on the node that carries the
 * mesh, which is why some tests call AttachToNode first. The content tests write to a memory
 * stream and read it back.
 */
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/support/memory_stream.h"
#include "tests/support/scene_fixture.h"
#include "toolkit/core/limits.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/object/content.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;
using Mapping = KFbxLayerElementMappingMode;
using Reference = KFbxLayerElementReferenceMode;
using Materials = std::vector<KFbxSurfaceMaterial*>;

class LayerTest : public SceneLayerTest {
protected:
    // The mesh is attached before the materials are added, so they reach a node that already
    // carries it. Calling this again gives the same mesh a further node.
    KFbxNode* AttachToNode(const Materials& materials = {}) {
        auto* node = Make<KFbxNode>();
        node->SetNodeAttribute(mesh);
        for (KFbxSurfaceMaterial* material : materials)
            node->AddMaterial(material);
        return node;
    }
    static Materials MaterialsOf(const KFbxNode* node) {
        Materials materials;
        for (KFbxSurfaceMaterial* material : node->Sources<KFbxSurfaceMaterial>())
            materials.push_back(material);
        return materials;
    }
    // Creates one field each of type bool, string and number, with room for two entries. Only the
    // number field's second entry is set, and 36.6 there is the value that later tests look for.
    KFbxLayerElementUserData* AddUserData() {
        const KFbxTypeHandle types[] = {DataType::kBool, DataType::kString, DataType::kNumber};
        const KString names[] = {"on", "label", "heat"};
        auto* data = KFbxLayerElementUserData::Create(mesh, "data", 7, types, names);
        layer->SetUserData(data);
        data->SetMappingMode(Mapping::kByPolygon);
        data->ResizeDataArrays(2);
        data->GetDataArray<double>(2)->SetAt(1, 36.6);
        return data;
    }

    KFbxMesh* mesh = Make<KFbxMesh>();
    KFbxLayer* layer = mesh->GetOrCreateLayer(0);
};

TEST(LayerWords, MatchInFullAndByCase) {
    EXPECT_EQ(ParseMappingMode("ByVertice"), Mapping::kByControlPoint);
    // Unknown words do not raise an error but fall back to a default: kNone for the mapping mode,
    // and kDirect for the reference mode below, where a trailing space is enough to miss.
    EXPECT_EQ(ParseMappingMode("byvertice"), Mapping::kNone);
    EXPECT_EQ(ParseReferenceMode("IndexToDirect"), Reference::kIndexToDirect);
    EXPECT_EQ(ParseReferenceMode("IndexToDirect "), Reference::kDirect);
    EXPECT_STREQ(GetModeWord(ParseBlendMode("Modulate2")), "Modulate2");
    EXPECT_STREQ(GetLayerElementNodeName(Kind::kEmissiveTextures), "LayerElementEmissive_Textures");
    EXPECT_STREQ(GetLayerElementNodeName(Kind::kNormalMapTextures, true), "LayerElementNormalMapUV");
}

TEST_F(LayerTest, EveryChannelHasItsOwnTwoSlots) {
    std::vector<KFbxLayerElement*> made;
    for (const Kind channel : kTextureChannels) {
        made.push_back(layer->CreateLayerElementOfType(channel));
        // The UVs of the diffuse channel are the main UVs and are made through kUV. Asking for
        // them through the diffuse kind returns null, as checked further down.
        made.push_back(
            layer->CreateLayerElementOfType(channel == Kind::kDiffuseTextures ? Kind::kUV : channel, true));
    }
    // Elements were stored in pairs, so channel i has its textures at 2 * i and its UVs at 2 * i +
    // 1. Comparing only after all were made shows that no two channels share a slot.
    for (std::size_t i = 0; i < kTextureChannels.size(); ++i) {
        EXPECT_EQ(layer->GetTextures(kTextureChannels[i]), made[2 * i]);
        EXPECT_EQ(layer->GetUVs(kTextureChannels[i]), made[2 * i + 1]);
    }
    // An undefined channel stands for the main UVs, whereas kUV is itself no texture channel and
    // finds nothing.
    EXPECT_EQ(layer->GetUVs(Kind::kUndefined), layer->GetLayerElementOfType(Kind::kUV));
    EXPECT_EQ(layer->GetUVs(Kind::kUV), nullptr);
    EXPECT_EQ(layer->GetLayerElementOfType(static_cast<Kind>(kLayerElementKindCount)), nullptr);
    EXPECT_EQ(layer->CreateLayerElementOfType(Kind::kDiffuseTextures, true), nullptr);

    EXPECT_STREQ(layer->GetNormalMapTextures()->GetDataType().GetName(), "Texture");
    // Creation by kind leaves the general texture type on the element; passing it through the
    // setter, even into the slot it already has, gives it the type of its own.
    layer->SetNormalMapTextures(layer->GetNormalMapTextures());
    EXPECT_STREQ(layer->GetNormalMapTextures()->GetDataType().GetName(), "NormalMap");
}

TEST_F(LayerTest, ListsUVChannelsInSlotOrderAndFindsLayersByKind) {
    // The channels are filled in a different order from the one expected below, so the list has to
    // follow the slots.
    for (const Kind channel : {Kind::kNormalMapTextures, Kind::kDiffuseTextures, Kind::kEmissiveTextures})
        layer->SetUVs(KFbxLayerElementUV::Create(mesh), channel);
    const KBaseArray<Kind> channels = mesh->GetUVChannelTypes(0);
    EXPECT_EQ(std::vector(channels.begin(), channels.end()),
              (std::vector{Kind::kEmissiveTextures, Kind::kDiffuseTextures, Kind::kNormalMapTextures}));

    // Layer 1 is made along the way and has no UVs. Only layers 0 and 2 count as UV layers, so the
    // UV layer with index 1 is layer 2.
    mesh->GetOrCreateLayer(2)->CreateLayerElementOfType(Kind::kUV);
    EXPECT_EQ(mesh->GetUVLayerCount(), 2);
    EXPECT_EQ(mesh->GetLayerIndexOfType(1, Kind::kDiffuseTextures, true), 2);
    EXPECT_EQ(mesh->GetLayerOfType(2, Kind::kUV), nullptr);
    // Valid indices end one below the limit, and the refused call adds no layers.
    EXPECT_EQ(mesh->GetOrCreateLayer(limits::kMaxLayerCount), nullptr);
    EXPECT_EQ(mesh->GetLayerCount(), 3);
}

TEST_F(LayerTest, NoSlotOutlivesItsElement) {
    auto* shared = KFbxLayerElementUV::Create(mesh, "shared");
    KFbxLayer* second = mesh->GetOrCreateLayer(1);
    layer->SetUVs(shared);
    layer->SetUVs(shared, Kind::kBumpTextures);
    second->SetUVs(shared);
    // Clearing this layer empties its two slots but must not destroy the element, which the second
    // layer still uses.
    layer->Clear();
    ASSERT_EQ(second->GetUVs(), shared);
    EXPECT_EQ(shared->GetName(), "shared");
    shared->Destroy();
    EXPECT_EQ(second->GetUVs(), nullptr);

    auto* other = Make<KFbxMesh>();
    // The element sits in this mesh's layer but belongs to the other mesh, so it is destroyed with
    // that one and the slot here must become empty.
    layer->SetNormals(KFbxLayerElementNormal::Create(other));
    // This one is put in no slot, so only its owner knows of it.
    KFbxLayerElementSmoothing::Create(other);
    other->Destroy();
    EXPECT_EQ(layer->GetNormals(), nullptr);
}

TEST_F(LayerTest, LayersAndElementsPastTheFirstFewKeepTheirPlaces) {
    // Asking for layer 3 also creates layers 1 and 2, and the pointer to layer 0 taken earlier
    // must stay valid.
    KFbxLayer* last = mesh->GetOrCreateLayer(3);
    EXPECT_EQ(mesh->GetLayer(0), layer);
    EXPECT_EQ(mesh->GetLayer(3), last);
    EXPECT_EQ(mesh->GetLayerCount(), 4);

    // Elements leave their owner's list from the front, the middle and the end, and the rest still go with
    // the mesh.
    std::vector<KFbxLayerElement*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(KFbxLayerElementSmoothing::Create(mesh));
    for (const int gone : {0, 3, 5})
        made[gone]->Destroy();
    // Element 4 was neither destroyed nor first or last in the list, so it must still be usable
    // after its neighbours have gone.
    last->SetSmoothing(static_cast<KFbxLayerElementSmoothing*>(made[4]));
    auto* copy = Make<KFbxMesh>();
    copy->CopyLayers(*mesh);
    ASSERT_EQ(copy->GetLayerCount(), 4);
    EXPECT_NE(copy->GetLayer(3)->GetSmoothing(), nullptr);
    EXPECT_EQ(copy->GetLayer(2)->GetSmoothing(), nullptr);

    mesh->ClearLayers();
    EXPECT_EQ(mesh->GetLayerCount(), 0);
    EXPECT_EQ(mesh->GetLayer(0), nullptr);
    // Layers made after a clear start empty, and asking for index 1 again creates both 0 and 1.
    EXPECT_EQ(mesh->GetOrCreateLayer(1)->GetSmoothing(), nullptr);
    EXPECT_EQ(mesh->GetLayerCount(), 2);
}

TEST_F(LayerTest, ACopyTakesOnlyTheArraysThatTheReferenceModeUses) {
    auto* uvs = static_cast<KFbxLayerElementUV*>(layer->CreateLayerElementOfType(Kind::kBumpTextures, true));
    uvs->SetName("map");
    uvs->GetDirectArray().Add({0.5, 0.25});
    uvs->GetIndexArray().SetCount(3);
    // The source keeps one direct item and three indices throughout; only the mode changes. Direct
    // mode copies the item alone, index mode the indices alone, and the third mode copies both.
    for (const Reference mode : {Reference::kDirect, Reference::kIndex, Reference::kIndexToDirect}) {
        uvs->SetReferenceMode(mode);
        const KFbxLayerElementUV* copy =
            mesh->TypedClone(nullptr, CloneType::kCopy)->GetLayer(0)->GetUVs(Kind::kBumpTextures);
        EXPECT_EQ(copy->GetDirectArray().GetCount(), mode == Reference::kIndex ? 0 : 1);
        EXPECT_EQ(copy->GetIndexArray().GetCount(), mode == Reference::kDirect ? 0 : 3);
        EXPECT_EQ(copy->GetReferenceMode(), mode);
        // The name is not part of what a copy takes over, although saved content does keep it.
        EXPECT_EQ(copy->GetName(), "");
    }
}

// Some kinds hold their index array from the start and others make it when asked; no caller can tell which.
TEST_F(LayerTest, AnIndexArrayThatWasNeverAskedForActsAsAnEmptyOne) {
    for (const Kind kind :
         {Kind::kNormal, Kind::kVertexColor, Kind::kMaterial, Kind::kPolygonGroup, Kind::kDiffuseTextures}) {
        KFbxLayerElement* element = layer->CreateLayerElementOfType(kind);
        // The written bytes serve as a snapshot: a read that quietly created something to be saved
        // would change them.
        const auto content = [&] {
            MemoryStream stream;
            EXPECT_TRUE(element->ContentWriteTo(stream));
            return stream.bytes;
        };
        const auto untouched = content();
        const std::uint32_t size = element->MemorySize();
        EXPECT_TRUE(element->GetIndices().empty());
        // Going through a const reference picks the read-only accessor, which must report an empty
        // array without adding to the element's size.
        EXPECT_EQ(std::as_const(*element).GetIndexArray().GetCount(), 0);
        EXPECT_EQ(content(), untouched) << static_cast<int>(kind);
        EXPECT_EQ(element->MemorySize(), size);

        // The mode has to be set for the clone below to include the indices, because a copy in
        // direct mode leaves them out.
        element->SetReferenceMode(Reference::kIndexToDirect);
        element->GetIndexArray().Assign(std::vector{2, 0, 1});
        EXPECT_EQ(element->MemorySize(), size + 3 * sizeof(int));
        EXPECT_EQ(element->GetIndices().size(), 3u);
        const KFbxLayerElement* copy =
            mesh->TypedClone(nullptr, CloneType::kCopy)->GetLayer(0)->GetLayerElementOfType(kind);
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(std::ranges::equal(copy->GetIndices(), std::vector{2, 0, 1})) << static_cast<int>(kind);
        // While a write lock is held, the indices read as empty instead of exposing items that may
        // be changing.
        element->GetIndexArray().WriteLock();
        EXPECT_TRUE(element->GetIndices().empty());
        element->GetIndexArray().WriteUnlock();
    }
}

TEST_F(LayerTest, ACopyHasItsOwnUserDataAndTheTexturesBlending) {
    const KFbxLayerElementUserData* data = AddUserData();
    // The string field has no data array, so its entry is null. The next call fails for another
    // reason: field 0 holds bools, not ints.
    EXPECT_EQ(data->GetDirectArray().GetAt(1), nullptr);
    EXPECT_EQ(data->GetDataArray<int>(0), nullptr);
    layer->SetDiffuseTextures(KFbxLayerElementTexture::Create(mesh));
    layer->GetDiffuseTextures()->SetAlpha(0.5);

    const KFbxLayer* copy = mesh->TypedClone(nullptr, CloneType::kCopy)->GetLayer(0);
    // With the source gone, the values read below must be the copy's own.
    mesh->Destroy();
    EXPECT_EQ(copy->GetDiffuseTextures()->GetAlpha(), 0.5);
    EXPECT_EQ(copy->GetUserData()->GetId(), 7);
    EXPECT_STREQ(copy->GetUserData()->GetDataName(2), "heat");
    EXPECT_EQ(copy->GetUserData()->GetMappingMode(), Mapping::kByPolygon);
    EXPECT_EQ(copy->GetUserData()->GetDataArray<double>(2)->GetAt(1), 36.6);
}

TEST_F(LayerTest, MaterialsMirrorTheNodeBothWays) {
    auto* m1 = Make<KFbxSurfaceMaterial>("m1");
    auto* m2 = Make<KFbxSurfacePhong>("m2");
    auto* m3 = Make<KFbxSurfaceLambert>("m3");
    layer->CreateLayerElementOfType(Kind::kMaterial);
    auto& array = layer->GetMaterials()->GetDirectArray();
    EXPECT_EQ(array.GetCount(), 0);

    // The array was empty while the mesh had no node, and now shows the node's materials without
    // having been filled.
    const KFbxNode* first = AttachToNode({m2, m3});
    EXPECT_EQ(array.GetAt(1), m3);
    // Null and the repeated m1 are skipped. m1 and m2 take the first places, and m3, which the
    // list does not name, stays on the node behind them.
    array.Assign(Materials{m1, nullptr, m2, m1});
    EXPECT_EQ(MaterialsOf(first), (Materials{m1, m2, m3}));
    EXPECT_EQ(mesh->GetNodeMaterialIndex("m3"), 2);

    const KFbxNode* second = AttachToNode({m3});
    // Clearing the array takes no materials off the first node, as the last check shows.
    array.Clear();
    // From here on the array works on the second node. That one already has m3, so m1 is added at
    // index 1.
    layer->GetMaterials()->SetInstance(1);
    EXPECT_EQ(array.Add(m1), 1);
    EXPECT_EQ(MaterialsOf(second), (Materials{m3, m1}));
    EXPECT_EQ(MaterialsOf(first), (Materials{m1, m2, m3}));
}

TEST_F(LayerTest, ATextureIsAddedToItsChannelOnce) {
    auto* texture = Make<KFbxTexture>("wood");
    // The result is the texture's index within its channel on that layer, so adding it again
    // returns 0 instead of making a second entry. A negative layer or a kind without textures
    // gives -1.
    EXPECT_EQ(mesh->GetOrAddLayerTexture(texture, 2, Kind::kEmissiveTextures), 0);
    EXPECT_EQ(mesh->GetOrAddLayerTexture(Make<KFbxTexture>("moss"), 2, Kind::kEmissiveTextures), 1);
    EXPECT_EQ(mesh->GetOrAddLayerTexture(texture, 2, Kind::kEmissiveTextures), 0);
    EXPECT_EQ(mesh->GetOrAddLayerTexture(texture, -1, Kind::kEmissiveTextures), -1);
    EXPECT_EQ(mesh->GetOrAddLayerTexture(texture, 0, Kind::kNormal), -1);
    EXPECT_EQ(mesh->GetLayerTextureIndex("moss", 2, Kind::kEmissiveTextures), 1);
    EXPECT_EQ(mesh->GetLayerTextureCount(2, Kind::kEmissiveTextures), 2);
    EXPECT_EQ(mesh->GetLayerTexture(2, 2, Kind::kEmissiveTextures), nullptr);
}

TEST_F(LayerTest, IndexedTexturesAreThoseOfTheNode) {
    KFbxLayerElement* element = layer->CreateLayerElementOfType(Kind::kDiffuseTextures);
    element->SetReferenceMode(Reference::kIndex);
    // The four entries contain three different values: 0, 1 and 3.
    element->GetIndexArray().Assign(std::vector{1, 1, 0, 3});
    EXPECT_EQ(mesh->GetLayerTextureCount(0, Kind::kDiffuseTextures), 0);
    KFbxNode* node = AttachToNode();
    // The count matches the smaller of the node's number of textures and the number of different
    // indices, so the fourth texture no longer raises it above 3.
    for (const int expected : {1, 2, 3, 3}) {
        node->ConnectSrcObject(Make<KFbxTexture>());
        EXPECT_EQ(mesh->GetLayerTextureCount(0, Kind::kDiffuseTextures), expected);
    }
    EXPECT_EQ(mesh->GetLayerTexture(1, 0, Kind::kDiffuseTextures), node->GetSrc<KFbxTexture>(1));
}

TEST_F(LayerTest, ContentSurvivesBeingUnloaded) {
    mesh->SetControlPointAt({1, 2, 3}, 1);
    auto* uvs = static_cast<KFbxLayerElementUV*>(layer->CreateLayerElementOfType(Kind::kBumpTextures, true));
    uvs->SetName("map");
    uvs->SetMappingMode(Mapping::kByPolygonVertex);
    uvs->GetDirectArray().Add({0.5, 0.25});
    uvs->GetIndexArray().Add(9);
    KFbxLayerElementUserData* data = AddUserData();
    MemoryStream stream;
    ASSERT_TRUE(mesh->ContentWriteTo(stream));

    // The arrays are emptied after writing, so 36.6 can only come back from the stream. This first
    // read goes over content that is still in place.
    data->ResizeDataArrays(0);
    ASSERT_TRUE(mesh->ContentReadFrom(stream));
    EXPECT_EQ(data->GetDataArray<double>(2)->GetAt(1), 36.6);

    // Now the read has to rebuild the layers from nothing. Pointers to elements from before the
    // clear must not be used afterwards, so uvs is fetched anew.
    mesh->ContentClear();
    stream.position = 0;
    ASSERT_TRUE(mesh->ContentReadFrom(stream));
    // Ending exactly at the last byte shows that reading and writing agree on the length of each
    // part.
    EXPECT_EQ(stream.position, stream.bytes.size());
    EXPECT_EQ(mesh->ControlPoints()[1], KFbxVector4(1, 2, 3));
    uvs = mesh->GetLayer(0)->GetUVs(Kind::kBumpTextures);
    EXPECT_EQ(uvs->GetName(), "map");
    EXPECT_EQ(uvs->GetMappingMode(), Mapping::kByPolygonVertex);
    EXPECT_EQ(uvs->GetDirectArray().GetAt(0), KFbxVector2(0.5, 0.25));
    EXPECT_EQ(uvs->GetIndexArray().GetAt(0), 9);

    // The content loses one byte per round, so each shorter beginning of it is tried down to the
    // empty stream, and all must be refused.
    while (!stream.bytes.empty()) {
        stream.bytes.pop_back();
        stream.position = 0;
        EXPECT_FALSE(mesh->ContentReadFrom(stream));
    }
}

TEST_F(LayerTest, ContentWithAPointCountBelowOneReadsNoPointsButTheLayers) {
    // The mesh has no points when it is written, so no point data lies between the count and the
    // layers, and a changed count does not shift what follows.
    layer->CreateLayerElementOfType(Kind::kUV)->SetName("map");
    MemoryStream written;
    ASSERT_TRUE(mesh->ContentWriteTo(written));
    for (const int count : {0, -1, INT32_MIN}) {
        MemoryStream stream = written;
        // The point count is the first value in the content, so these bytes replace it.
        std::copy_n(reinterpret_cast<const char*>(&count), sizeof(count), stream.bytes.begin());
        mesh->ContentClear();
        // The two points are there so that a count of 0 afterwards proves that the read removed
        // them.
        mesh->InitControlPoints(2);
        ASSERT_TRUE(mesh->ContentReadFrom(stream)) << count;
        EXPECT_EQ(mesh->GetControlPointsCount(), 0);
        EXPECT_EQ(stream.position, stream.bytes.size());
        EXPECT_EQ(mesh->GetLayer(0)->GetUVs()->GetName(), "map");
    }
}

TEST_F(LayerTest, ContentWithAnImpossibleCountChangesNothing) {
    mesh->InitControlPoints(2);
    const int count = 0x7FFF'FFFF;
    MemoryStream stream;
    // The stream holds a huge count and nothing else. The read must fail before it touches the
    // points, so the two that exist remain.
    stream.Write(&count, sizeof(count));
    EXPECT_FALSE(mesh->ContentReadFrom(stream));
    EXPECT_EQ(mesh->GetControlPointsCount(), 2);
}

}  // namespace
}  // namespace zntkit
