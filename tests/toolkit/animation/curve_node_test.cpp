/*
 * Checks how a tree of curve nodes is searched, layered, evaluated and merged, and how Euler
 * angles stay continuous across keys. Most tests take a vector channel from the fixture, give its
 * components constants or curves, stack layers on it and compare the evaluated values with numbers
 * worked out by hand. The tree searches are compared instead with PlainSearch, a direct walk that
 * keeps no index. Merge tests evaluate the channel again after baking, so that a layer applied a
 * second time would show in the result.
 */
#include "toolkit/animation/curve_node.h"

#include <random>

#include "tests/support/curve_fixture.h"
#include "tests/support/fbx_builder.h"
#include "toolkit/animation/euler_continuity.h"
#include "toolkit/animation/layers.h"
#include "toolkit/object/legacy/data_type.h"

namespace zntkit {
namespace {

using LayerType = KFCurveNodeLayerType;

// Follows the chain of layers from the base, which comes first in the result, so a channel without
// layers gives one id. The order is that of the chain and is not sorted here, which lets tests
// check the order itself.
std::vector<int> LayerIds(const KFCurveNode& base) {
    std::vector<int> ids;
    for (const KFCurveNode* node = &base; node; node = node->GetLayer()) {
        ids.push_back(node->GetLayerId());
    }
    return ids;
}

// The curve gets a value but no keys, so every time is warped to the same second of the channel.
std::shared_ptr<KFCurveNode> MakeConstantWarp(float seconds) {
    std::shared_ptr<KFCurveNode> warp = KFCurveNodeCreate("Warp", &KDataTypeTimeWarp);
    warp->GetOrCreateCurve().SetValue(seconds);
    return warp;
}

// Merges the span from 0 to 1 second, for which the tests below expect 32 keys on each baked curve
// they look at.
bool MergeOneSecond(KFCurveNode& channel) {
    return KFCurveNodeMergeLayers(channel, Seconds(0), Seconds(1), KFCurveGetMergePeriod(), true);
}

TEST(ChannelTree, PathsMatchByNameOrTransformTypeAtAnyDepth) {
    const auto root = KFCurveNodeCreate(kRootChannelName);
    KFCurveNode* group = root->FindOrCreateChannel("Group", false);
    KFCurveNode* moved = group->Get(group->Add(KFCurveNodeCreate("Moved", &KDataTypeLclTranslation)));
    SetComponentDefaults(*moved, {});
    // "T" reaches the node named "Moved" through its translation data type, two levels below the
    // root, and "Y" is then its component 1.
    EXPECT_EQ(root->FindRecursive("T/Y"), moved->Get(1));
    EXPECT_EQ(root->FindRecursive("Group/W"), nullptr);
    // A search covers what lies below a node and not the node itself, so the root is not found by
    // its own name.
    EXPECT_EQ(root->FindRecursive(kRootChannelName), nullptr);
    // A translation alone is not enough: the set of curves is given only once rotation and scaling
    // exist too. Those two are added by name alone, without a data type.
    EXPECT_FALSE(root->GetTransformCurves());
    SetComponentDefaults(*group->FindOrCreateChannel("R", false), {});
    SetComponentDefaults(*group->FindOrCreateChannel("S", false), {});
    EXPECT_EQ(root->GetTransformCurves().value().translation[2], moved->Get(2)->GetCurve());
}

// A channel that a property named "T" answers to that path, but never stands in for the translation.
TEST(ChannelTree, PathsGoByNameAndPropertiesByDataType) {
    const auto root = KFCurveNodeCreate(kRootChannelName);
    KFCurveNode* named = root->Get(root->Add(KFCurveNodeCreate("T", &KDataTypeNumber)));
    KFCurveNode* transform = root->FindOrCreateChannel(kTransformChannelName, false);
    KFCurveNode* moved = transform->Get(transform->Add(KFCurveNodeCreate("Moved", &KDataTypeLclTranslation)));

    // The first channel answers through its name and the second through its data type. A typed
    // transform channel answers to its own letter only, so "R" is refused.
    EXPECT_TRUE(named->AnswersTo("T"));
    EXPECT_TRUE(moved->AnswersTo("T"));
    EXPECT_FALSE(moved->AnswersTo("R"));
    EXPECT_FALSE(transform->AnswersTo("X"));
    // Both channels answer to "T", and the path search gives the one directly below the root. The
    // search by data type passes over that one, because its number type differs, although its name
    // matches.
    EXPECT_EQ(root->FindRecursive("T"), named);
    EXPECT_EQ(root->FindDescendantByDataType(&KDataTypeLclTranslation, "T"), moved);
}

// What the searches of a channel tree answer, found the plain way.
struct PlainSearch {
    // Looks at direct children only and returns the first match in child order, which settles what
    // an indexed search must answer when names are repeated.
    static KFCurveNode* Child(const KFCurveNode& parent,
                              const std::function<bool(const KFCurveNode&)>& matches) {
        for (const auto& child : parent.GetChildren()) {
            if (matches(*child)) return child.get();
        }
        return nullptr;
    }

    // Tests a child, then everything below that child, and only then the next sibling. A match
    // deep under the first child therefore wins over a match on the second child. The top node
    // itself is not tested.
    static KFCurveNode* Descendant(const KFCurveNode& top,
                                   const std::function<bool(const KFCurveNode&)>& matches) {
        for (const auto& child : top.GetChildren()) {
            if (matches(*child)) return child.get();
            if (KFCurveNode* found = Descendant(*child, matches)) return found;
        }
        return nullptr;
    }

    // Puts the top node in the list before its descendants, so the list is not empty even for a
    // bare root, which the random picks below depend on.
    static void Collect(KFCurveNode& top, std::vector<KFCurveNode*>& nodes) {
        nodes.push_back(&top);
        for (const auto& child : top.GetChildren())
            Collect(*child, nodes);
    }
};

// Every change that a tree may see, in a random order, and after each one searches enough for the nodes to
// index themselves. Renaming goes through the file, which renames a record that other nodes may share.
TEST(ChannelTree, IndexedSearchesAnswerAsPlainOnesThroughEveryChange) {
    // Five names and three types for dozens of nodes make duplicates common, so the order of equal
    // matches is tested as well. The null type stands for nodes created without one.
    constexpr std::string_view kNames[] = {"A", "B", "T", "Lcl", "X"};
    const KDataType* const kTypes[] = {nullptr, &KDataTypeLclTranslation, &KDataTypeNumber};
    // The fixed seed lets a failing run be repeated with the same build.
    std::mt19937 random(7);
    // Needs a container that is not empty, as it divides by the size. It returns a reference into
    // the container, so the result is good only while that container is unchanged.
    const auto pick = [&](auto& items) -> auto& {
        return items[random() % std::size(items)];
    };
    const auto root = KFCurveNodeCreate(kRootChannelName);
    const auto aside = KFCurveNodeCreate("Aside");
    const auto make = [&] { return KFCurveNodeCreate(pick(kNames), pick(kTypes)); };

    for (int step = 0; step < 400; ++step) {
        // Gathered anew at each step, because the change made in the step before may have moved or
        // destroyed nodes that older pointers named.
        std::vector<KFCurveNode*> nodes, others;
        PlainSearch::Collect(*root, nodes);
        PlainSearch::Collect(*aside, others);
        KFCurveNode& node = *pick(nodes);
        switch (random() % 6) {
            case 0: node.Add(make()); break;
            // Below 60 nodes the root gets a new child, which keeps it wide. From 60 on, the
            // sorted insertion is used on a random node, which makes the tree deeper instead.
            case 1: nodes.size() < 60 ? root->Add(make()) : node.AddSorted(make()); break;
            // A removed child moves with its whole subtree to the tree set aside and lives on
            // there, so its name record can still be shared with nodes of the main tree.
            case 2:
                if (node.GetCount() > 0)
                    aside->Add(node.Remove(static_cast<int>(random() % node.GetCount())));
                break;
            // Gives the node the name record of a node from either tree, which sets up the sharing
            // that the next case relies on.
            case 3: node.SetNameRecord(random() % 2 ? *pick(nodes) : *pick(others)); break;
            // The renamed node may be in the tree set aside while a node of the main tree shares
            // its record. The main tree then sees a name change without any call on its own nodes,
            // and its index has to notice.
            case 4: {
                test::OpenedFbx file(test::Block{{"Channel", std::string(pick(kNames)), test::Block{}}});
                (random() % 2 ? node : *pick(others)).FbxRetrieveNamedChannel(file);
                break;
            }
            default:
                // Clears in about one step out of 48, a sixth times an eighth, so that the tree
                // has time to grow between clearings.
                if (random() % 8 == 0) node.Clear();
                break;
        }

        // The step may have destroyed some of the nodes listed earlier, so the list is rebuilt
        // before anything is picked from it.
        nodes.clear();
        PlainSearch::Collect(*root, nodes);
        for (int probe = 0; probe < 8; ++probe) {
            // The first probe searches the whole tree from the root, and the other seven start at
            // random nodes, which have children of their own to answer for.
            const KFCurveNode& searched = probe == 0 ? *root : *pick(nodes);
            for (const std::string_view name : kNames) {
                const auto named = [&](const KFCurveNode& n) { return n.HasName(name); };
                // A name that no child has must come out as null on both sides, so Get has to
                // answer null for the index that a failed search gives.
                ASSERT_EQ(searched.Get(searched.FindIndexByName(name)), PlainSearch::Child(searched, named));
                ASSERT_EQ(searched.FindDescendantByName(name), PlainSearch::Descendant(searched, named));
                for (const KDataType* type : kTypes) {
                    const auto typed = [&](const KFCurveNode& n) { return n.GetDataType() == type; };
                    ASSERT_EQ(searched.FindChildByDataType(type), PlainSearch::Child(searched, typed));
                    ASSERT_EQ(
                        searched.FindChild(name, type),
                        PlainSearch::Child(searched, [&](const auto& n) { return named(n) && typed(n); }));
                    // A node with a data type is judged by that type alone, and one without a type
                    // by its name. A typed node whose name matches is therefore passed over when
                    // its type differs.
                    ASSERT_EQ(searched.FindDescendantByDataType(type, name),
                              PlainSearch::Descendant(searched, [&](const KFCurveNode& n) {
                                  return n.GetDataType() ? n.GetDataType() == type : named(n);
                              }));
                }
            }
        }
    }
}

// Searched after each addition, as a reader searches, plain searches would take seconds.
TEST(ChannelTree, ManyChannelsAreFoundWithoutSearchingThemAll) {
    // Searching plainly before each addition would visit about 50 million nodes in total, 10,000
    // times 9,999 halved, for each kind of search.
    constexpr int kCount = 10'000;
    const auto root = KFCurveNodeCreate(kRootChannelName);
    KFCurveNode& transform = *root->Get(root->Add(KFCurveNodeCreate(kTransformChannelName)));
    // Wrong answers are counted and checked once at the end, in place of several assertions for
    // each of the 10,000 rounds.
    int missed = 0;
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "P" + std::to_string(i);
        // The name must be missing before the addition and found right after it, so an index may
        // not hold on to an earlier miss.
        missed += root->FindDescendantByName(name) != nullptr;
        KFCurveNode* added = root->Get(root->Add(KFCurveNodeCreate(name)));
        missed +=
            root->FindDescendantByName(name) != added || root->Get(root->FindIndexByName(name)) != added;
        missed += root->FindDescendantByDataType(&KDataTypeLclTranslation, "T") != nullptr;
    }
    EXPECT_EQ(missed, 0);
    // Added below a child and not below the root, so the root's searches must notice a change made
    // deeper in the tree.
    transform.Add(KFCurveNodeCreate("T", &KDataTypeLclTranslation));
    EXPECT_EQ(root->FindDescendantByDataType(&KDataTypeLclTranslation, "T"), transform.Get(0));
    EXPECT_EQ(root->FindDescendantByName("T"), transform.Get(0));
}

TEST(ChannelTree, QuaternionTypeAddsAndDropsW) {
    const auto channel = MakeVectorChannel(LayerType::kEulerRotation);
    // W comes after X, Y and Z, so the indexes of the first three stay the same whichever way the
    // type changes.
    channel->SetLayerType(LayerType::kQuaternion);
    EXPECT_EQ(channel->FindIndexByName("W"), 3);
    channel->SetLayerType(LayerType::kEulerRotation);
    EXPECT_EQ(channel->GetCount(), 3);
}

TEST(ChannelTree, AddedLayersAreOrderedNeutralAndCopied) {
    const auto channel = MakeVectorChannel(LayerType::kScaling, {2, 3, 4});
    // The ids come out of order and 3 comes twice: layers are placed by id, and adding an id that
    // exists makes no second layer.
    for (const int id : {3, 1, 2, 3}) {
        channel->AddLayer(id);
    }
    EXPECT_EQ(LayerIds(*channel), (std::vector{0, 1, 2, 3}));
    // Components are linked across layers like the channels themselves, so Y of layer 2 leads back
    // to Y of the base.
    EXPECT_EQ(channel->GetLayerNode(2)->Get(1)->GetLayerRoot(), channel->Get(1));
    // New scaling layers hold 1 in each component, so three of them leave the base values as they
    // were.
    EXPECT_TRUE(EvaluatesTo(*channel, 0, {2, 3, 4}));

    SetComponentDefaults(*channel->GetLayerNode(2), {10, 10, 10});
    // The target starts with another type and with a layer 7 that the source lacks. After the copy
    // it has the source's layers only, and it multiplies as a scaling does: 2 times 10 is 20.
    const auto copy = MakeVectorChannel(LayerType::kPlain);
    copy->AddLayer(2);
    copy->AddLayer(7);
    copy->CopyFrom(*channel, true);
    EXPECT_EQ(LayerIds(*copy), LayerIds(*channel));
    EXPECT_TRUE(EvaluatesTo(*copy, 0, {20, 30, 40}));
    // Copying with true hands the curves over, so the source component is left without one.
    EXPECT_EQ(channel->Get(0)->GetCurve(), nullptr);
}

TEST(ChannelTree, KeyQueriesSeeComponentsAndLayers) {
    const auto channel = MakeVectorChannel(LayerType::kPlain);
    KTimeSpan span = KTimeSpan::Empty();
    // Without keys there is no interval to give, and the call says so by returning false.
    EXPECT_FALSE(channel->GetAnimationInterval(span.start, span.stop));
    channel->Get(0)->ReplaceCurve(MakeCurve({{1, 0}, {4, 0}}));
    channel->Get(1)->ReplaceCurve(MakeCurve({{2, 0}}));
    channel->CreateLayer(1)->Get(2)->ReplaceCurve(MakeCurve({{9, 0}}, kLinearKey));

    EXPECT_TRUE(channel->GetAnimationInterval(span.start, span.stop));
    // The interval ends at 9, on the key of the layer, although the base has no key after 4.
    EXPECT_EQ(span, (KTimeSpan{Seconds(1), Seconds(9)}));
    EXPECT_EQ(channel->KeyGetCount(true), 4);
    // The mask limits the query to X. From 1 the next key is then X's at 4, and Y's key at 2 is
    // passed over.
    const bool only_x[] = {true, false, false};
    EXPECT_EQ(channel->GetPreviousKeyTime(Seconds(4)), Seconds(2));
    EXPECT_EQ(channel->GetNextKeyTime(Seconds(1), only_x), Seconds(4));
    // With no later key in the base, the time asked for comes back. Only when layers are included
    // does the key at 9 count.
    EXPECT_EQ(channel->GetNextKeyTime(Seconds(4)), Seconds(4));
    EXPECT_EQ(channel->GetNextKeyTime(Seconds(4), {}, true), Seconds(9));
    // The base keys are all cubic, and the one linear key is on the layer, so the answer turns on
    // whether layers are included.
    EXPECT_TRUE(KFCurveNodeKeysHaveInterpolation(*channel, KeyInterpolation::kCubic, false));
    EXPECT_FALSE(KFCurveNodeKeysHaveInterpolation(*channel, KeyInterpolation::kCubic, true));
}

TEST(ChannelEvaluation, LayersCombineByTypeAndInversesCancel) {
    // Translations add, scalings multiply component by component, such as 2 times 3 giving 6, and
    // rotations are composed. In each case the first component differs between base and result,
    // which the last check of the loop needs.
    const struct {
        LayerType type;
        KFbxDouble3 base, layer, result;
    } kCases[] = {
        {LayerType::kTranslation, {10, 20, 30}, {1, 2, 3}, {11, 22, 33}},
        {LayerType::kScaling, {2, 2, 2}, {0.5, 1, 3}, {1, 2, 6}},
        // The layer turns first.
        {LayerType::kEulerRotation, {0, 0, 90}, {30, 0, 0}, {30, 0, 90}},
    };
    for (const auto& [type, base, layer, result] : kCases) {
        const auto channel = MakeVectorChannel(type, base);
        SetComponentDefaults(*channel->CreateLayer(1), layer);
        EXPECT_TRUE(EvaluatesTo(*channel, 0, result));

        // The inverse goes on a second layer above the first and must cancel it, which brings the
        // channel back to its base values.
        const ChannelValues inverse = KFCurveNodeInvertLayerValue(*channel, {layer[0], layer[1], layer[2]});
        SetComponentDefaults(*channel->GetLayer()->CreateLayer(2), {inverse[0], inverse[1], inverse[2]});
        EXPECT_TRUE(EvaluatesTo(*channel, 0, base));

        ChannelValues values;
        channel->GetNeutralValues(values);
        // Accumulating layers 0 and 1 only leaves out the inverse on layer 2, so the combined
        // result appears again and not the base. The values must start out neutral, since the
        // layers are combined into them.
        KFCurveNodeAccumulateLayers(*channel, values, {}, nullptr, std::array{0, 1});
        EXPECT_NEAR(values[0], result[0], 1e-6);
    }
}

TEST(ChannelEvaluation, QuaternionChannelGivesEulerAngles) {
    // Only X, Y and Z are given. The 90 degrees mean that W counts as 1 and that the length does
    // not matter: twice the arctangent of 1/1 is 90, while a W of 0 would give 180.
    const auto channel = MakeVectorChannel(LayerType::kQuaternion, {0, 0, 1});
    EXPECT_TRUE(EvaluatesTo(*channel, 0, {0, 0, 90}));
    SetComponentDefaults(*channel->CreateLayer(1), {1, 0, 0});
    EXPECT_TRUE(EvaluatesTo(*channel, 0, {90, 0, 90}));
}

TEST(ChannelEvaluation, ExtraValuesAreDroppedAndMissingOnesNeutral) {
    const auto channel = MakeVectorChannel(LayerType::kScaling, {2, 3, 4});
    SetComponentDefaults(*channel->CreateLayer(1), {5, 5, 5});
    // The layer loses its third component and counts as 1 there, so Z stays at 4 while the others
    // become 2 times 5 and 3 times 5. The forty channels added to the base have no place in a
    // scaling and must not disturb the result.
    channel->GetLayer()->Delete(2);
    for (int i = 0; i < 40; ++i) {
        channel->FindOrCreateChannel(std::to_string(i), true);
    }
    EXPECT_TRUE(EvaluatesTo(*channel, 0, {10, 15, 4}));
    ASSERT_TRUE(MergeOneSecond(*channel));
    EXPECT_TRUE(EvaluatesTo(*channel, 0, {10, 15, 4}));
}

TEST(ChannelEvaluation, CacheServesOneTimeUntilCleared) {
    const auto channel = MakeVectorChannel(LayerType::kPlain, {1, 2, 3});
    KFbxDouble3 values{};
    // The first caller wants one value out of three, yet must leave a cache that can serve a
    // caller who wants them all at the same time.
    channel->EvaluateWithCache(std::span(values).first(1), Seconds(1));
    EXPECT_TRUE(channel->EvaluateWithCache(values, Seconds(1)).empty());
    // Changing a component does not clear the cache. Whoever edits a channel has to call
    // ClearCache before evaluating again at the cached time, or the old values come back.
    SetComponentDefaults(*channel, {4, 5, 6});
    channel->EvaluateWithCache(values, Seconds(1));
    EXPECT_EQ(values, (KFbxDouble3{1, 2, 3}));
    channel->ClearCache();
    channel->EvaluateWithCache(values, Seconds(1));
    EXPECT_EQ(values, (KFbxDouble3{4, 5, 6}));
}

TEST(ChannelEvaluation, QuaternionInterpolationTakesTheShortWayInEveryTangentMode) {
    const KFCurveKeyShape kShapes[] = {
        kLinearKey, {}, {.tangent_mode = TangentMode::kUser}, {.tangent_mode = TangentMode::kTcb}};
    for (const KFCurveKeyShape& shape : kShapes) {
        const auto channel = MakeVectorChannel(LayerType::kEulerRotation, {0, 20, 40});
        // From 10 to 310 the short way is 60 degrees backwards, so the middle is at -20, where the
        // curve on its own would pass 160. At the end the key's own 310 is reported and not the
        // equal angle -50.
        channel->Get(0)->ReplaceCurve(MakeCurve({{0, 10}, {1, 310}}, shape));
        channel->SetQuaternionInterpolation(true);
        EXPECT_TRUE(EvaluatesTo(*channel, 1, {310, 20, 40}));
        KFbxDouble3 angles{};
        channel->Evaluate(angles, Seconds(0.5));
        EXPECT_NEAR(angles[0], -20, 0.3) << int(shape.tangent_mode);
        EXPECT_NEAR(angles[1], 20, 1e-3);
        EXPECT_NEAR(angles[2], 40, 1e-3);
    }
}

// User handles are angles of the channel's own curves: turned in another order, a still rotation would bulge.
TEST(ChannelEvaluation, QuaternionUserHandlesTurnInTheChannelsRotationOrder) {
    // Three different angles, none of them zero, make the rotation depend on the order, so
    // converting a handle in the wrong order cannot go unnoticed.
    const KFbxDouble3 still{30, 20, 40};
    for (const KgeRotationOrder order :
         {KgeRotationOrder::kXYZ, KgeRotationOrder::kZYX, KgeRotationOrder::kYXZ, KgeRotationOrder::kXZY}) {
        const auto channel = MakeVectorChannel(LayerType::kEulerRotation);
        for (int i = 0; i < 3; ++i) {
            const auto value = static_cast<float>(still[i]);
            channel->Get(i)->ReplaceCurve(
                MakeCurve({{0, value}, {1, value}}, {.tangent_mode = TangentMode::kUser}));
        }
        channel->SetRotationOrder(order);
        channel->SetQuaternionInterpolation(true);
        // Looks halfway between the keys, where the handles have a strong pull, since the values
        // at the keys would not show a wrong handle.
        EXPECT_TRUE(EvaluatesTo(*channel, 0.5, still)) << int(order);
    }
}

TEST(ChannelMerge, BakesTheLayersOnce) {
    const auto channel = MakeVectorChannel(LayerType::kTranslation, {1, 2, 3});
    channel->Get(0)->GetCurve()->SetTag(7);
    SetComponentDefaults(*channel->CreateLayer(1), {10, 10, 10});
    ASSERT_TRUE(MergeOneSecond(*channel));
    // The layer's 10 is now part of the curves. Had the layer stayed in effect too, X would read
    // 21 and not 11.
    EXPECT_TRUE(EvaluatesTo(*channel, 0.4, {11, 12, 13}));
    EXPECT_EQ(KeyValues(*channel->Get(0)->GetCurve()), std::vector<float>(32, 11));
    // The tag set before the merge is still there, so whatever refers to a curve by its tag still
    // finds it after baking.
    EXPECT_EQ(channel->Get(0)->GetCurve()->GetTag(), 7u);
}

TEST(ChannelMerge, BakesTheTimeWarpAndReleasesIt) {
    const auto channel = MakeVectorChannel(LayerType::kTranslation);
    channel->Get(0)->ReplaceCurve(MakeCurve({{0, 0}, {1, 10}}, kLinearKey));
    const auto warp = MakeConstantWarp(0.5f);
    channel->SetTimeWarp(warp);
    // The warp sends time 9 to 0.5, where the linear curve from 0 to 10 has the value 5.
    EXPECT_TRUE(EvaluatesTo(*channel, 9, {5, 0, 0}));
    ASSERT_TRUE(MergeOneSecond(*channel));
    EXPECT_EQ(KeyValues(*channel->Get(0)->GetCurve()), std::vector<float>(32, 5));
    // Only the local pointer still owns the warp, so the channel has let go of it once it was
    // baked into the keys.
    EXPECT_EQ(warp.use_count(), 1);
}

TEST(ChannelMerge, KeepsRotationsContinuous) {
    const auto channel = MakeVectorChannel(LayerType::kEulerRotation);
    // The added layer is neutral, so the merged channel must still turn 600 degrees in a second
    // and reach 540 at 0.9. Angles kept within a single turn would read 180 there.
    channel->Get(2)->ReplaceCurve(MakeCurve({{0, 0}, {1, 600}}, kLinearKey));
    channel->CreateLayer(1);
    ASSERT_TRUE(MergeOneSecond(*channel));
    EXPECT_TRUE(EvaluatesTo(*channel, 0.9, {0, 0, 540}));
}

TEST(ChannelMerge, LeavesTheChannelForAnEmptyOrEndlessSpan) {
    const auto channel = MakeVectorChannel(LayerType::kTranslation, {1, 2, 3});
    SetComponentDefaults(*channel->CreateLayer(1), {10, 10, 10});
    // The last span is finite but lasts 1e8 seconds, which at some thirty keys a second would take
    // about three billion keys. All three must be refused before anything is changed.
    for (const KTimeSpan span : {KTimeSpan::Empty(), KTimeSpan::Infinite(), KTimeSpan{{}, Seconds(1e8)}}) {
        EXPECT_FALSE(KFCurveNodeMergeLayers(*channel, span.start, span.stop, KFCurveGetMergePeriod(), true));
    }
    EXPECT_TRUE(EvaluatesTo(*channel, 0, {11, 12, 13}));
}

TEST(EulerContinuity, UnrollingChoosesTheNearestEquivalent) {
    // In the first case whole turns are added: 10 becomes 730 and -170 becomes 190. In the second
    // the same rotation is written with X and Z turned by 180 and Y mirrored. With Y at 90 only
    // the difference of X and Z matters, and at -90 only their sum, so both move to the nearest
    // pair that keeps it: 20 and 40 give 30 and 30.
    const struct {
        KFbxDouble3 angles, reference, nearest;
        bool flipped;
    } kCases[] = {
        {{10, 0, -170}, {725, 0, 170}, {730, 0, 190}, false},
        {{0, 0, 0}, {180, 180, 180}, {180, 180, 180}, true},
        {{0, 90, 0}, {20, 90, 40}, {30, 90, 30}, false},
        {{0, -90, 0}, {20, -90, -40}, {30, -90, -30}, false},
    };
    for (const auto& [angles, reference, nearest, flipped] : kCases) {
        KFbxDouble3 out;
        // The return value tells whether the mirrored form was chosen. Adding whole turns or
        // sharing out X and Z does not count.
        EXPECT_EQ(KFCurveNodeUnrollEuler(out, angles, reference, KgeRotationOrder::kXYZ), flipped);
        EXPECT_EQ(out, nearest);
    }
}

TEST(EulerContinuity, PastedRotationsContinueTheCurves) {
    // The first case needs one whole turn, from -10 to 350. The others need the mirrored form, in
    // which the middle axis of the rotation order is subtracted from 180 and the other two gain
    // 180: Y for XYZ, 180 - 20 = 160, and Z for XZY, 180 - 30 = 150.
    const struct {
        KgeRotationOrder order;
        KFbxDouble3 existing, pasted;
    } kCases[] = {
        {KgeRotationOrder::kXYZ, {350, 0, 0}, {-10, 0, 0}},
        {KgeRotationOrder::kXYZ, {190, 160, 210}, {10, 20, 30}},
        {KgeRotationOrder::kXZY, {190, 200, 150}, {10, 20, 30}},
    };
    for (const auto& [order, existing, pasted] : kCases) {
        const auto target = MakeVectorChannel(LayerType::kEulerRotation);
        const auto source = MakeVectorChannel(LayerType::kEulerRotation);
        target->SetRotationOrder(order);
        for (int i = 0; i < 3; ++i) {
            target->Get(i)->ReplaceCurve(MakeCurve({{0, float(existing[i])}, {3, float(existing[i])}}));
            source->Get(i)->ReplaceCurve(MakeCurve({{1, float(pasted[i])}, {2, float(pasted[i])}}));
        }
        // The pasted keys at 1 and 2 fall between the target's keys at 0 and 3. All four must end
        // up equal, which means that the pasted angles were rewritten to follow the existing ones.
        target->ReplaceSpan(*source, {Seconds(1), Seconds(2)});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(KeyValues(*target->Get(i)->GetCurve()), std::vector<float>(4, float(existing[i])));
        }
    }
}

}  // namespace
}  // namespace zntkit
