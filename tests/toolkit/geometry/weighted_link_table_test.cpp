#include "toolkit/geometry/weighted_link_table.h"

#include "tests/support/scene_fixture.h"
#include "toolkit/geometry/weighted_map.h"

namespace zntkit {
namespace {

using Side = KFbxWeightedLinkTable::Side;
using WeightedLinkTableTest = SceneLayerTest;

TEST_F(WeightedLinkTableTest, NormalisingUpdatesEachLinksOwnTwin) {
    struct Case {
        double first, second;
        bool absolute;
        double first_after, second_after;
    };
    for (const Case& c :
         {Case{-1, 3, true, 0.25, 0.75}, {-1, 3, false, -0.5, 1.5}, {0.5, -0.5, false, 0, 0}}) {
        KFbxWeightedLinkTable table(3, 6);
        table.AddLink(2, 0, 7);
        table.AddLink(2, 5, c.first);
        table.AddLink(2, 5, c.second);
        table.AddLink(3, 5, 1);
        table.Normalize(Side::kDestination, c.absolute);
        EXPECT_EQ(table.GetLinkCount(Side::kDestination, 5), 2);
        EXPECT_EQ(table.FindLink(Side::kSource, 2, 5), 1);
        EXPECT_EQ(table.GetLink(Side::kSource, 2, 1).weight, c.first_after);
        EXPECT_EQ(table.GetLink(Side::kSource, 2, 2).weight, c.second_after);
    }
}

TEST_F(WeightedLinkTableTest, CloneOfAMapHasATableOfItsOwn) {
    auto* map = Make<KFbxGeometryWeightedMap>();
    EXPECT_EQ(map->TypedClone(nullptr, CloneType::kCopy)->GetValues(), nullptr);
    map->SetValues(std::make_unique<KFbxWeightedLinkTable>(1, 1));
    map->GetValues()->AddLink(0, 0, 0.5);
    const KFbxGeometryWeightedMap* clone = map->TypedClone(nullptr, CloneType::kInstance);
    map->Destroy();
    EXPECT_EQ(clone->GetValues()->GetWeightSum(Side::kSource, 0, false), 0.5);
}

}  // namespace
}  // namespace zntkit
