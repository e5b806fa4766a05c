/*
 * Checks that curves and channel trees are read properly from FBX fields, whole or damaged, new or
 * old. The helpers build the fields in memory, OpenedFbx presents them as an open file in the
 * chosen encoding, and the reading functions fill a KFCurve or a tree of KFCurveNode from it.
 * Reading moves through the file, so a second call goes on after the field that the first one
 * took. The curve tests come first, then those of channels, which cover layers, lookup of existing
 * children, time warps, nesting and wide trees.
 */
#include "tests/support/curve_fixture.h"
#include "tests/support/fbx_builder.h"
#include "toolkit/animation/time_warp_set.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/limits.h"
#include "toolkit/object/legacy/data_type.h"

namespace zntkit {
namespace {

using namespace test;
using LayerType = KFCurveNodeLayerType;

// In `keys`, "@2" is the time 2 s; the other words are letters and numbers.
Block CurveFields(std::string_view keys, int version = 4005, std::optional<int> claimed_count = {}) {
    // Turns "@1 10 L" into the time 1 s, the number 10 and the letter L, and counts one key for
    // the "@". `claimed_count` replaces that count in KeyCount, so that a test can make the file
    // disagree with its own keys. The Default of 42 differs from the key values used here, which
    // makes it easy to tell which of them a curve returns.
    FbxField field{"Key"};
    int count = 0;
    for (std::string_view word; !(word = ascii::TakeToken(keys)).empty();) {
        if (word[0] == '@') {
            field.Add(Seconds(LeadingDouble(word.substr(1))));
            ++count;
        } else {
            field.Add(ascii::IsLetter(word[0]) ? FbxValue(word[0]) : FbxValue(LeadingDouble(word)));
        }
    }
    return {{"Default", 42.0}, {"KeyVer", version}, {"KeyCount", claimed_count.value_or(count)}, field};
}

std::unique_ptr<KFCurve> ReadCurve(const Block& fields, FbxEncoding encoding = FbxEncoding::kBinary) {
    OpenedFbx file(fields, {.encoding = encoding});
    return KFCurveRetrieveNew(file, false, true);
}

FbxField Component(const char* name, double value, const Block& more = {}) {
    return {"Channel", name, Block{{"Default", value}}, more};
}

Block Components(double value, const Block& more = {}) {
    return {Component("X", value, more), Component("Y", value, more), Component("Z", value, more)};
}

void ReadInto(KFCurveNode& parent, const Block& fields, ChannelReadOptions options = {},
              const FbxOptions& format = {}) {
    // Reads channel after channel until none is left; the loop needs no body, since each call
    // moves the file on.
    OpenedFbx file(fields, format);
    while (KFCurveNode::FbxRetrieveChannel(file, parent, options)) {
    }
}

// Each key carries one form of the tangent data, and its value is its index plus one. The slopes
// and weights after a mode letter belong to the segment that follows: "s 4 5 a 0.5 0.25" on key 2
// gives key 3 its left slope 5 and its left weight 0.25.
TEST(CurveReading, EveryKindOfKeyReadsAlikeInEveryEncoding) {
    Block fields = CurveFields(
        "@0 1 C n  @1 2 L  @2 3 U s 4 5 a 0.5 0.25  @3 4 U b 6 7 l 0.75  @4 5 U t 0.1 0.2 0.3  @5 6 U a c  "
        "@6 7 U d -20 n n  @7 8 U p 20 10 n n  @8 9 U p 30 0 r 0.5 c  @9 10 U Q 0 0 n n");
    fields.push_back({"Pre-Extrapolation", Block{{"Type", 'X'}, {"Repetition", -1}}});
    fields.push_back({"Post-Extrapolation", Block{{"Type", 'M'}}});
    fields.push_back({"Color", 0.0, 0.5, 1.0});
    const TangentMode kModes[] = {TangentMode::kUser,
                                  TangentMode::kUserBreak,
                                  TangentMode::kTcb,
                                  TangentMode::kAutoClamp,
                                  TangentMode::kAuto,
                                  TangentMode::kAuto,
                                  TangentMode::kAutoBreak | TangentMode::kClamp,
                                  TangentMode::kAutoBreak};

    for (const FbxEncoding encoding : kAllFbxEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        const auto curve = ReadCurve(fields, encoding);
        // The checks below use key indices up to 9, so the test stops here if a key is missing.
        ASSERT_EQ(KeyValues(*curve), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // Key 0 is constant and holds the next key's value, hence 2 at once; key 1 is linear,
        // halfway from 2 to 3.
        EXPECT_EQ(curve->Evaluate(Seconds(0.5)), 2);
        EXPECT_EQ(curve->Evaluate(Seconds(1.5)), 2.5);
        for (int i = 2; i < 10; ++i) {
            EXPECT_EQ(curve->KeyGetTangentMode(i, true), kModes[i - 2]) << i;
        }
        EXPECT_EQ(curve->KeyGetLeftDerivative(3), 5);
        EXPECT_NEAR(curve->KeyGetLeftTangentWeight(3), 0.25, 1e-3);
        EXPECT_FALSE(curve->KeyIsRightTangentWeighted(3));
        EXPECT_NEAR(curve->KeyGetLeftTangentWeight(4), 0.75, 1e-3);
        EXPECT_EQ(curve->KeyGet(4).GetTCB().bias, 0.3f);
        // An extrapolation letter that isn't known reads as kUnknown, and its repetition of -1 as
        // unlimited.
        EXPECT_EQ(curve->GetPreExtrapolation(), Extrapolation::kUnknown);
        EXPECT_EQ(curve->GetPreExtrapolationCount(), kUnlimitedRepetitions);
        EXPECT_EQ(curve->GetPostExtrapolation(), Extrapolation::kMirrorRepetition);
        EXPECT_EQ(curve->GetColor(), (KFCurve::Color{0, 0.5, 1}));
    }
}

// A key is kept only if it lies after the last one kept: once 10 s is in, both 5 s and 7 s go. A
// key with a bad letter is dropped whole and doesn't move that mark, so 2 s is kept after the bad
// key at 9 s. A count above the keys present ends with the values, a smaller one cuts the keys
// short, and a negative one gives none.
TEST(CurveReading, BadKeysAreDroppedAndTheDefaultStays) {
    const struct {
        const char* keys;
        std::optional<int> count;
        std::vector<double> seconds;
    } kCases[] = {
        {"@0 0 L @10 1 L @5 2 L @7 3 L", {}, {0, 10}},
        {"@1 0 L @1 1 L @2 2 L", {}, {1, 2}},
        {"@0 0 L @9 1 x @2 2 L @3 3 U x", {}, {0, 2}},
        {"@0 0 x @1 1 x", {}, {}},
        {"@0 0 L @1 1 L @2", 2'000'000'000, {0, 1}},
        {"@0 0 L @1 1 L", 1, {0}},
        {"@0 0 L", -5, {}},
    };
    for (const auto& [keys, count, seconds] : kCases) {
        for (const FbxEncoding encoding : {FbxEncoding::kAscii, FbxEncoding::kBinary}) {
            const auto curve = ReadCurve(CurveFields(keys, 4005, count), encoding);
            EXPECT_EQ(KeySeconds(*curve), seconds) << keys;
            EXPECT_EQ(curve->GetValue(), 42) << keys;
        }
    }
}

// The values 7 7 x belong to no key and are passed over. The key at 1 s has no value before its
// letter and is dropped, but the reader must pick up again at 2 s instead of taking the following
// values out of step.
TEST(CurveReading, BinaryKeysFindTheNextTimeAfterStrayValues) {
    const auto curve = ReadCurve(CurveFields("@0 0 L 7 7 x  @1 L  @2 2 U  @3 3 L"));
    EXPECT_EQ(KeySeconds(*curve), (std::vector<double>{0, 2, 3}));
}

// The control values of version 3000 are the left and right handles of a key, a third of the
// segment away. Leaving key 0 is 3 * (1 - 0) = 3, arriving at key 1 is 3 * (10 - 8) = 6, and
// leaving it is 3 * (12 - 10) = 6. In the last case a TCB key of zeros leaves at the mean of the
// chords 10 and 0, which is 5.
TEST(CurveReading, OlderVersionsKeepTheirShape) {
    const struct {
        int version;
        const char* keys;
        float leaving_first, arriving_second, leaving_second;
    } kCases[] = {
        // An auto key follows the chord on the side of a linear one.
        {4003, "@0 0 U a  @1 10 L  @2 10 L", 10, 10, 0},
        {4003, "@0 0 L  @1 10 U a  @2 10 U a", 10, 10, 10},
        {4000, "@0 0 U a 100  @1 10 U a 0  @2 10 U a 0", 10, 10, 5},
        // Control values become slopes.
        {3000, "@0 0 B b 0 1  @1 10 B b 8 12  @2 10 B b 10 10", 3, 6, 6},
        // Also before a key of another form, which leaves no handle to arrive by.
        {3000, "@0 0 B b 0 1  @1 10 L  @2 10 L", 3, 0, 0},
        // An auto key takes over the slope of the user key before it.
        {3000, "@0 0 U s 1 2  @1 10 H a  @2 10 H a", 1, 2, 2},
        {3000, "@0 0 H s 3  @1 10 T 0 0 0  @2 10 T 0 0 0", 3, 0, 5},
    };
    for (const auto& [version, keys, leaving_first, arriving_second, leaving_second] : kCases) {
        const auto curve = ReadCurve(CurveFields(keys, version));
        ASSERT_EQ(curve->KeyGetCount(), 3) << keys;
        EXPECT_FLOAT_EQ(curve->KeyGetRightDerivative(0), leaving_first) << keys;
        EXPECT_FLOAT_EQ(curve->KeyGetLeftDerivative(1), arriving_second) << keys;
        EXPECT_FLOAT_EQ(curve->KeyGetRightDerivative(1), leaving_second) << keys;
    }
}

TEST(CurveReading, RaisesNoEventAndCanSkipTheKeys) {
    int events = 0;
    const auto curve = MakeCurve({{0, 1}});
    curve->CallbackRegister([](KFCurve*, KFCurveEvent*, void* count) { ++*static_cast<int*>(count); },
                            &events);
    OpenedFbx file(CurveFields("@0 0 L"));
    EXPECT_TRUE(KFCurveRetrieve(file, *curve, true, false));
    // The file's key at 0 s has the value 0 and the curve's old key had 1, so 42 shows that the
    // new key was skipped and the old one is gone.
    EXPECT_EQ(curve->Evaluate({}), 42);
    EXPECT_EQ(events, 0);
    // The callback must still be registered after the reading, or the zero above would prove
    // nothing.
    curve->SetValue(1);
    EXPECT_EQ(events, 1);
}

TEST(ChannelReading, OneTreeReadsAlikeInEveryEncoding) {
    // LayerID 1 marks the fields as parts of the layer, whose components lie at 100 over those of
    // the base channel.
    const Block in_layer{{"LayerID", 1}};
    const Block fields{{"Channel", "Transform",
                        Block{{"Channel", "T",
                               Block{{"UserName", "Position"},
                                     {"Channel", "X", CurveFields("@0 0 L @1 10 L")},
                                     Component("Y", 2),
                                     Component("Z", 3),
                                     {"LayerChannel", "T", Components(100, in_layer),
                                      Block{Component("Odd", 0, in_layer)}, in_layer}}},
                              {"Channel", "R", Components(0)},
                              {"Channel", "S", Components(1)}}}};
    for (const FbxEncoding encoding : kAllFbxEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        const auto root = KFCurveNodeCreate(kRootChannelName);
        // The second reading replaces the curves and the layer of the first.
        ReadInto(*root, fields, {}, {.encoding = encoding});
        ReadInto(*root, fields, {}, {.encoding = encoding});
        KFCurveNode* translation = root->FindRecursive("Transform/T");
        ASSERT_NE(translation, nullptr);
        // At 0.25 s X is 2.5 on the base and 100 on the layer. A layer that piled up on the second
        // reading instead of being replaced would give 202.5.
        EXPECT_TRUE(EvaluatesTo(*translation, 0.25, {102.5, 102, 103}));
        const KFCurveNode& layer = *translation->GetLayer();
        EXPECT_STREQ(layer.GetUserName(), "Position");
        // A layer's component has the base component at the same place as its root. "Odd" is the
        // fourth in the layer and has no partner among the base's three, so it is its own root.
        EXPECT_EQ(layer.Get(1)->GetLayerRoot(), translation->Get(1));
        EXPECT_EQ(layer.Get(3)->GetLayerRoot(), layer.Get(3));
        EXPECT_EQ(root->FindRecursive("R")->GetLayerType(), LayerType::kEulerRotation);
        EXPECT_EQ(root->FindRecursive("S")->GetLayerType(), LayerType::kScaling);
    }
}

// "T" reaches the translation channel by its type and "Visibility (3)" reaches "Visibility"
// without the suffix, while "Unknown" matches nothing and isn't created. Version 4000 leaves the
// layer type plain; 5000 sets it to translation.
TEST(ChannelReading, FieldsFindExistingChildrenByTypeOrBareName) {
    for (const int version : {4000, 5000}) {
        const auto root = KFCurveNodeCreate(kRootChannelName);
        root->Add(KFCurveNodeCreate("Lcl Translation", &KDataTypeLclTranslation));
        root->FindOrCreateChannel("Visibility", true);
        ReadInto(*root, {Component("Unknown", 1), Component("T", 2), Component("Visibility (3)", 3)},
                 {.create_missing = false}, {.version = version});
        ASSERT_EQ(root->GetCount(), 2);
        EXPECT_EQ(root->Get(0)->GetCurve()->GetValue(), 2);
        EXPECT_EQ(root->Get(0)->GetLayerType(),
                  version == 4000 ? LayerType::kPlain : LayerType::kTranslation);
        EXPECT_EQ(root->Get(1)->GetCurve()->GetValue(), 3);
    }
}

// Unlike a path, whose step goes to the first child that answers to it.
TEST(ChannelReading, ATransformFieldFillsTheChannelOfItsTypeBeforeAnEarlierNamesake) {
    const auto root = KFCurveNodeCreate(kRootChannelName);
    // The namesake comes first and has the number type, so a lookup by name alone would fill it
    // instead of the translation channel.
    KFCurveNode* namesake = root->Get(root->Add(KFCurveNodeCreate("T", &KDataTypeNumber)));
    KFCurveNode* translation = root->Get(root->Add(KFCurveNodeCreate("Moved", &KDataTypeLclTranslation)));
    ASSERT_EQ(root->FindRecursive("T"), namesake);
    ReadInto(*root, {Component("T", 2)}, {.create_missing = false});
    EXPECT_EQ(namesake->GetCurve(), nullptr);
    ASSERT_NE(translation->GetCurve(), nullptr);
    EXPECT_EQ(translation->GetCurve()->GetValue(), 2);
}

TEST(ChannelReading, RenamingOneComponentLeavesOthersOfItsName) {
    const auto renamed = KFCurveNodeCreate("X");
    OpenedFbx file(Block{Component("Red", 1)});
    EXPECT_TRUE(renamed->FbxRetrieveNamedChannel(file));
    // The only field was taken by the first call, so there is nothing left to read and the name
    // stays "Red".
    EXPECT_FALSE(renamed->FbxRetrieveNamedChannel(file));
    EXPECT_STREQ(renamed->GetName(), "Red");
    // A node made afterwards under the old name must not see the renaming.
    EXPECT_STREQ(KFCurveNodeCreate("X")->GetName(), "X");
}

// All three components of T name warp 3, which ends up on T itself, so X has none. Fog names warp
// 4, which the set doesn't hold, and stays without one. The second pass runs after the first tree
// is destroyed and shows that the set still has its warp.
TEST(ChannelReading, ComponentsHandTheirWarpToTheVectorWhileTheSetKeepsIt) {
    OpenedFbx warp_file(Block{Component("Warp", 2)});
    const TimeWarpSet warps{{3, KFCurveNode::FbxRetrieveRoot(warp_file)}};
    // The readings below look up their warp ids in this set while the scope lives; the set is
    // declared first, so it outlives the scope.
    const TimeWarpSetScope current(warps);
    for (int reading = 0; reading < 2; ++reading) {
        const auto root = KFCurveNodeCreate(kRootChannelName);
        ReadInto(*root, {{"Channel", "T", Components(0, {{"TimeWarpID", 3}})},
                         Component("Fog", 0, {{"TimeWarpID", 4}})});
        EXPECT_EQ(KFCurveGetTimeWarpId(root->Get(0)->GetTimeWarp()), 3);
        EXPECT_EQ(root->FindRecursive("X")->GetTimeWarp(), nullptr);
        EXPECT_EQ(root->Get(1)->GetTimeWarp(), nullptr);
    }
}

TEST(ChannelReading, NestingStopsAtTheLimit) {
    for (const std::string field : {"Channel", "LayerChannel"}) {
        constexpr int kDepth = 20'000;
        // The nested fields are written as text by hand after an empty file's header, one opening
        // and one closing brace for each of the 20,000 levels.
        std::string text = BuildFbx({}, {.encoding = FbxEncoding::kAscii}) + "Channel: \"A\" {\n";
        for (int i = 1; i < kDepth; ++i) {
            text += field + ": \"A\" {\n";
        }
        for (int i = 0; i < kDepth; ++i) {
            text += "}\n";
        }
        OpenedFbx file(text);
        const auto root = KFCurveNode::FbxRetrieveRoot(file);
        int depth = 0;
        // Goes down through the layer where there is one and through the first child otherwise, so
        // the same loop measures both kinds of nesting.
        for (const KFCurveNode* node = root.get(); node;
             node = node->GetLayer() ? node->GetLayer() : node->Get(0)) {
            ++depth;
        }
        // The reader must stop at the limit and report the file as corrupted, rather than recurse
        // through all levels. The one on top allows for the root node.
        EXPECT_LE(depth, limits::kMaxNestingDepth + 1);
        EXPECT_EQ(file.GetLastErrorID(), KFbx::kFileCorrupted);
    }
}

TEST(ChannelReading, ManySiblingsAreStillFoundByNameAndType) {
    constexpr int kCount = 20'000;
    Block fields;
    for (int i = 0; i < kCount; ++i) {
        fields.push_back(Component(std::to_string(i).c_str(), i));
    }
    // Both of these must find a channel that exists already: the first is "19999" with a suffix,
    // the second the translation channel by its type.
    fields.push_back(Component("19999 (Shape)", -1));
    fields.push_back(Component("T", -2));
    const auto root = KFCurveNodeCreate(kRootChannelName);
    root->Add(KFCurveNodeCreate("Lcl Translation", &KDataTypeLclTranslation));
    OpenedFbx file(fields);
    root->FbxRetrieveChannels(file);
    // The translation channel was added first, so component i is child i + 1, and the last of them
    // is at kCount. The count shows that the two extra fields created nothing; their values, -1
    // and -2, show where they went.
    ASSERT_EQ(root->GetCount(), kCount + 1);
    EXPECT_EQ(root->Get(kCount)->GetCurve()->GetValue(), -1);
    EXPECT_EQ(root->Get(0)->GetCurve()->GetValue(), -2);
}

// Each reading of the wide channel starts a search of its children afresh.
TEST(ChannelReading, AWideChannelReadAgainAndAgainFindsItsChildrenAtOnce) {
    constexpr int kCount = 3'000;
    Block children;
    for (int i = 0; i < kCount; ++i) {
        children.push_back({"Channel", std::to_string(i).c_str(), Block{}});
    }
    Block fields{{"Channel", "Wide", children}};
    // The children are visited from last to first, so a search that starts at the front would pass
    // about 4.5 million of them in all, and one that goes on from the last find would gain
    // nothing.
    for (int i = kCount - 1; i >= 0; --i) {
        fields.push_back({"Channel", "Wide", Block{Component(std::to_string(i).c_str(), i)}});
    }
    const auto root = KFCurveNodeCreate(kRootChannelName);
    OpenedFbx file(fields);
    root->FbxRetrieveChannels(file);
    ASSERT_EQ(root->GetCount(), 1);
    const KFCurveNode& wide = *root->Get(0);
    ASSERT_EQ(wide.GetCount(), kCount);
    // Failures are counted and checked once, so that a broken lookup gives one message and not
    // thousands.
    int wrong = 0;
    for (int i = 0; i < kCount; ++i) {
        wrong += wide.Get(i)->GetCurve() == nullptr || wide.Get(i)->GetCurve()->GetValue() != i;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zntkit
