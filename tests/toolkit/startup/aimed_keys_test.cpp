// Keys that a hostile file would hold, aimed at the readers' tables: names of one standard hash, and corners
// that a fixed multiplier puts at one slot. Each table must do no more work for them than for their twins.
#include <gmock/gmock.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/collada_builder.h"
#include "tests/support/colliding_keys.h"
#include "tests/support/fbx5_fields.h"
#include "tests/support/import_fixture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/collada/libraries.h"
#include "toolkit/readers/fbx/common/object_map.h"
#include "toolkit/readers/fbx/common/references.h"
#include "toolkit/readers/fbx/common/takes.h"
#include "toolkit/readers/fbx/v5/merging.h"
#include "toolkit/readers/obj/corner_table.h"
#include "toolkit/readers/obj/material_library.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::test {
namespace {

using ::testing::ElementsAreArray;
using Names = std::vector<std::string>;

constexpr std::size_t kKeyCount = 2000;

// What finding each key once costs: every key of a bucket is compared with the others before it.
template <class Table>
std::int64_t WorkOf(const Table& table) {
    std::int64_t work = 0;
    for (std::size_t bucket = 0; bucket < table.bucket_count(); ++bucket)
        work += static_cast<std::int64_t>(table.bucket_size(bucket) * table.bucket_size(bucket));
    return work;
}

// Fills a table of a reader's own type with the names, as the reader keys them, and answers its work.
template <class Table>
std::int64_t WorkWith(const Names& names,
                      const std::function<typename Table::key_type(const std::string&)>& key) {
    Table table;
    for (const std::string& name : names)
        table.try_emplace(key(name));
    EXPECT_EQ(table.size(), names.size());
    return WorkOf(table);
}

struct TableRow {
    const char* table;
    std::size_t offset;  // of the name in the hashed text
    std::int64_t (*work)(const Names&);
};

const TableRow kTableRows[] = {
    {"FBX 6 model names", 7,
     [](const Names& names) {
         return WorkWith<fbx::ObjectMap::ByName>(
             names, [](const std::string& name) { return KString("Model::" + name); });
     }},
    {"FBX 6 take names", 0,
     [](const Names& names) {
         return WorkWith<fbx::TakesByName>(names,
                                           [](const std::string& name) { return std::string_view(name); });
     }},
    {"FBX 5 texture fingerprints", 0,
     [](const Names& names) {
         // The texts and values that follow the name are alike.
         return WorkWith<zntkit::fbx5::ByFingerprint<KFbxTexture>>(names, [](const std::string& name) {
             return HookString(name + std::string("\0wood.tga\0Video::wood\0", 22));
         });
     }},
    {"OBJ and MTL material names", 0,
     [](const Names& names) {
         return WorkWith<obj::MaterialLibrary::Entries>(
             names, [](const std::string& name) { return HookString(name); });
     }},
    {"Collada node ids", 0,
     [](const Names& names) {
         return WorkWith<collada::ById<KFbxNode*>>(
             names, [](const std::string& name) { return std::string_view(name); });
     }},
    {"Collada material ids", 0,
     [](const Names& names) {
         return WorkWith<collada::ById<collada::Material>>(
             names, [](const std::string& name) { return std::string_view(name); });
     }},
};

TEST(AimedKeys, NoReaderTableWorksHarderForNamesOfOneStandardHashThanForTheirTwins) {
    for (const auto& [table, offset, work] : kTableRows) {
        const std::int64_t aimed = work(test::CollidingNames(kKeyCount, offset));
        const std::int64_t twin = work(test::TwinNames(kKeyCount, offset));
        EXPECT_LT(aimed, 2 * twin) << table;
    }
}

// A text that a reader keeps whole compares every byte, so its hash must read past a NUL too.
TEST(AimedKeys, NamesThatDifferOnlyAfterANulSpreadAsOthersDo) {
    const Names names = test::TwinNames(kKeyCount);
    const std::int64_t after_nul = WorkWith<obj::MaterialLibrary::Entries>(
        names, [](const std::string& name) { return HookString(std::string("m\0", 2) + name); });
    const std::int64_t plain = WorkWith<obj::MaterialLibrary::Entries>(
        names, [](const std::string& name) { return HookString("m" + name); });
    EXPECT_LT(after_nul, 2 * plain);
}

// Corners at a few places, each place with many UVs and normals, for a table that places a corner by a fixed
// multiplier: every one lands among its first 64 slots, at each size up to 4,096. Their twins are as many
// corners at the same places, with other indices of the same range.
struct AimedCorners {
    static constexpr int kRange = 64;
    std::vector<obj::Corner> aimed, twins;
};

std::uint64_t MultiplierPlace(const obj::Corner& corner) {
    constexpr std::uint64_t kMultiplier = 0x9E37'79B9'7F4A'7C15;
    std::uint64_t hash = 0;
    for (const int index : {corner.position, corner.uv, corner.normal}) {
        hash = (hash ^ static_cast<std::uint32_t>(index)) * kMultiplier;
        hash ^= hash >> 32;
    }
    return hash;
}

AimedCorners CornersAtFewPlaces(std::size_t count) {
    AimedCorners corners;
    for (int position = 0; position < AimedCorners::kRange && corners.aimed.size() < count; ++position) {
        for (int uv = 0; uv < AimedCorners::kRange && corners.aimed.size() < count; ++uv) {
            for (int normal = 0; normal < AimedCorners::kRange && corners.aimed.size() < count; ++normal) {
                const obj::Corner corner{position, uv, normal};
                if (MultiplierPlace(corner) % 4096 < 64) corners.aimed.push_back(corner);
            }
        }
    }
    std::mt19937 random(7);
    std::set<std::tuple<int, int, int>> taken;
    for (const obj::Corner& corner : corners.aimed) {
        obj::Corner twin{corner.position, 0, 0};
        do {
            twin.uv = static_cast<int>(random() % AimedCorners::kRange);
            twin.normal = static_cast<int>(random() % AimedCorners::kRange);
        } while (!taken.emplace(twin.position, twin.uv, twin.normal).second);
        corners.twins.push_back(twin);
    }
    return corners;
}

std::int64_t ProbesFor(const std::vector<obj::Corner>& corners) {
    obj::CornerTable table(AimedCorners::kRange);
    std::set<int> numbers;
    for (const obj::Corner& corner : corners)
        numbers.insert(table.NumberOf(corner));
    EXPECT_EQ(numbers.size(), corners.size());
    return table.GetProbeCount();
}

TEST(AimedKeys, OBJCornersThatAFixedMultiplierPutsTogetherTakeNoMoreProbesThanTheirTwins) {
    const AimedCorners corners = CornersAtFewPlaces(kKeyCount);
    ASSERT_EQ(corners.aimed.size(), kKeyCount);
    EXPECT_LT(ProbesFor(corners.aimed), 2 * ProbesFor(corners.twins));
}

// A file of each format with a few hundred aimed names: each arrives, distinct, in the file's order.
class AimedFile : public ImportTest {
protected:
    static constexpr std::size_t kNameCount = 300;

    static Names Distinct(const Names& names) {
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        return names;
    }
    Names ChildNames() const { return Distinct(ImportTest::ChildNames(scene->GetRootNode())); }
    Names MaterialNames(const KFbxNode& node) const {
        Names names;
        for (int i = 0; i < node.GetMaterialCount(); ++i)
            names.emplace_back(node.GetMaterial(i)->GetName());
        return Distinct(names);
    }
};

TEST_F(AimedFile, FBX6ModelsAndTakes) {
    using namespace fbx6;
    const Names models = test::CollidingNames(kNameCount, 7);
    const Names takes = test::CollidingNames(kNameCount);
    Block objects, connections, take_fields;
    for (const std::string& name : models) {
        objects.push_back(Model(name, "Null"));
        connections.push_back(Connect("Model::" + name));
    }
    for (const std::string& name : takes)
        take_fields.push_back(Take(name.c_str(), 1, {}));
    ASSERT_TRUE(Import("aimed.fbx", BuildFbx(Scene(objects, connections, {{"Takes", take_fields}}))));
    EXPECT_THAT(ChildNames(), ElementsAreArray(models));
    Names read_takes;
    for (const KFbxTakeInfo& take : scene->GetTakeInfos())
        read_takes.emplace_back(take.name.CStr());
    EXPECT_THAT(Distinct(read_takes), ElementsAreArray(takes));
}

TEST_F(AimedFile, FBX5Textures) {
    using namespace fbx5;
    const Names textures = test::CollidingNames(kNameCount);
    Block fields;
    for (const std::string& name : textures)
        fields.push_back({"Texture", name, Block{{"Media", "Video::wood"}}});
    ASSERT_TRUE(Import("aimed.fbx", BuildFbx({Mesh("Mesh", fields)}, {.version = kLegacyVersion})));
    Names read;
    for (int i = 0; i < scene->GetTextureCount(); ++i)
        read.emplace_back(scene->GetTexture(i)->GetName());
    EXPECT_THAT(Distinct(read), ElementsAreArray(textures));
}

TEST_F(AimedFile, OBJMaterials) {
    const Names materials = test::CollidingNames(kNameCount);
    std::string library, model = "mtllib aimed.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (const std::string& name : materials) {
        library += "newmtl " + name + "\nKd 0.5 0.5 0.5\n";
        model += "usemtl " + name + "\nf 1 2 3\n";
    }
    folder.Write("aimed.mtl", library);
    ASSERT_TRUE(Import("aimed.obj", model));
    EXPECT_THAT(MaterialNames(*FindNode("default")), ElementsAreArray(materials));
}

// References to one object of one document, where the file has made many documents of that name: each finds
// the last one's object, after looking at every reference and every object once rather than at each pair.
TEST_F(AimedFile, ReferencesToOneObjectOfManyNamesakeDocumentsTakeWorkOfTheirNumber) {
    constexpr int kCount = 300;
    fbx::KTypeReadReferences references;
    for (int i = 0; i < kCount; ++i) {
        fbx::KTypeReadReferences::Entry entry;
        entry.external = true;
        entry.name = KString("lamp") + i;
        entry.object_name = "Model::Lamp";
        entry.document_path = "Parts";
        references.AddReference(entry);
    }
    std::vector<const KFbxDocument*> documents;
    KFbxNode* lamp = nullptr;
    for (int i = 0; i < kCount; ++i) {
        KFbxDocument* const document = Make<KFbxDocument>("Parts");
        lamp = Make<KFbxNode>("Lamp");
        document->ConnectSrcObject(lamp);
        documents.push_back(document);
    }
    references.OfferDocuments(documents);
    EXPECT_TRUE(references.AreExternalsResolved());
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(references.FindReference((KString("lamp") + i).View())->object.Get(), lamp) << i;
    EXPECT_LE(references.GetLookCount(), 4 * kCount);
}

// As a Collada document's ids become names: all but ASCII letters and digits turns into '_'.
Names AsSceneNames(Names ids) {
    for (std::string& id : ids) {
        for (char& character : id) {
            if (!std::isalnum(static_cast<unsigned char>(character))) character = '_';
        }
    }
    return ids;
}

TEST_F(AimedFile, ColladaNodesAndMaterials) {
    using namespace dae;
    const Names nodes = test::CollidingNames(kNameCount, 0, "node");
    const Names materials = test::CollidingNames(kNameCount, 0, "material");
    std::string library, bindings, primitives, visual;
    for (const std::string& id : materials) {
        library += Material(id, "flat");
        bindings += Bind(id, id);
        primitives += Triangle(id);
    }
    for (const std::string& id : nodes)
        visual += Node(id);
    visual += Node("shape", Instance("geometry", "mesh", bindings));
    ASSERT_TRUE(
        Import("aimed.dae", Document(Geometry("mesh", primitives) +
                                     Shading(Effect("flat", "lambert", ""), library) + Scene(visual))));
    Names expected = AsSceneNames(nodes);
    expected.push_back("shape");
    EXPECT_THAT(ChildNames(), ElementsAreArray(expected));
    EXPECT_THAT(MaterialNames(*FindNode("shape")), ElementsAreArray(AsSceneNames(materials)));
}

}  // namespace
}  // namespace zntkit::test
