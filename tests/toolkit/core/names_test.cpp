/*
 * Exercises names, their interning and the strategies that make clashing names distinct. A
 * renaming strategy remembers the names it has handled, so what a name becomes depends on those
 * before it, and the helper sends a whole list through one strategy in order. The name pool and
 * the symbol id table are static state, unlike the strategies, which the tests create afresh.
 */
#include <gmock/gmock.h>

#include <thread>

#include "toolkit/core/arena.h"
#include "toolkit/core/name.h"
#include "toolkit/core/name_pool.h"
#include "toolkit/core/renaming_strategy.h"
#include "toolkit/core/symbol_id_table.h"

namespace zntkit {
namespace {

using testing::ElementsAre;
using enum KFbxRenamingStrategy::Direction;
using enum KFbxRenamingStrategy::ClashMode;

// Renames each of the names, which "|" separates.
std::string Renamed(KRenamingStrategy& strategy, const KString& names) {
    // Tokens are never empty, so "A||B" would count as two names, not three.
    std::string result;
    for (int i = 0; i < names.GetTokenCount("|"); ++i) {
        KName name(names.GetToken(i, "|"));
        strategy.Rename(name);
        result.append(i > 0 ? "|" : "").append(name.GetCurrentName());
    }
    return result;
}

TEST(Name, NamespaceSplitsLastFirstAndIsNeverCopied) {
    KName name("n");
    EXPECT_TRUE(name.GetNameSpaceArray(':').empty());
    name.SetNameSpace("a::b:");
    // "a::b:" splits at its three colons into a, empty, b and empty, listed here from the last to
    // the first.
    EXPECT_THAT(name.GetNameSpaceArray(':'), ElementsAre("", "b", "", "a"));
    EXPECT_EQ(KName(name).GetNameSpace(), "");
    name = KName("other");
    EXPECT_EQ(name.GetInitialName(), "other");
    // Assignment replaces the name but leaves the target's own namespace in place.
    EXPECT_EQ(name.GetNameSpace(), "a::b:");
}

TEST(NamePool, InternsEachTextOnceAcrossThreads) {
    // Without a pool even real text gives a null handle, so this must precede Create, and the test
    // must destroy its pool at the end.
    EXPECT_TRUE(KNameHandle("abc").IsNull());
    KNamePool::Create();
    const KNameHandle abc("abc");
    const auto intern = [] {
        // Both threads intern the same texts "0" to "999"; together with "abc" that makes the 1001
        // entries counted below.
        for (int i = 0; i < 1000; ++i)
            EXPECT_EQ(KNameHandle(KString(i)).GetText(), KString(i));
    };
    std::thread other(intern);
    intern();
    other.join();
    EXPECT_EQ(KNameHandle::Find("abc"), abc);
    EXPECT_TRUE(KNameHandle::Find("ABC").IsNull());
    EXPECT_TRUE(KNameHandle::FromNonNullText(nullptr).IsNull());
    EXPECT_EQ(KNamePool::GetCount(), 1001);
    EXPECT_EQ(KNameHandle(nullptr), KNameHandle(""));
    KNamePool::Destroy();
}

TEST(SymbolIdTable, PairsKeepTheirFirstId) {
    EXPECT_EQ(KSymbolIdTable::GetId("a", "UVMapName"), 1);
    EXPECT_EQ(KSymbolIdTable::GetId("b", "UVMapName"), 2);
    EXPECT_EQ(KSymbolIdTable::GetId("a", "UVMapName"), 1);
}

TEST(Renaming, NumberingNeverRepeatsAName) {
    KNumberRenamingStrategy strategy;
    // The second A finds A1 taken and becomes A2. The later, literal A2 then clashes with that
    // generated name and gets a 1 appended, giving A21. Case counts, so a is new.
    EXPECT_EQ(Renamed(strategy, "A|A1|A|a|A|A2"), "A|A1|A2|a|A3|A21");
    KName name("A");
    // A clone starts with an empty record, so A is new to it but a repeat for the original.
    EXPECT_FALSE(strategy.Clone()->Rename(name));
    EXPECT_TRUE(strategy.Rename(name));
}

TEST(Renaming, NumberingOnAnArenaKeepsItsRecordThereAndItsClonesApart) {
    std::unique_ptr<KRenamingStrategy> clone;
    {
        // The arena is declared before the strategy so that it is destroyed after it. The clone
        // outlives both and must therefore hold nothing in the arena.
        Arena arena;
        KNumberRenamingStrategy strategy(&arena);
        EXPECT_EQ(Renamed(strategy, "A|A1|A|a|A|A2"), "A|A1|A2|a|A3|A21");
        EXPECT_GT(arena.GetHeldBytes(), 0U);
        clone = strategy.Clone();
    }
    EXPECT_EQ(Renamed(*clone, "B|B|B"), "B|B1|B2");
}

TEST(Renaming, EncodingMarksClashesAndDecodingRestoresThem) {
    // The number after ncl1_ counts exact repeats. After ncl2_ come bit masks of the letters whose
    // case differs from the first spelling: NAME against Name raises letters 1, 2 and 3, so lu is
    // 2 + 4 + 8 = 14, while nAme lowers letter 0 (ul1) and raises letter 1 (lu2). Letter 31 sets
    // the sign bit, hence the negative mask.
    const std::pair<const char*, const char*> cases[] = {
        {"Cube|Cube|Cube", "Cube|Cube_ncl1_1|Cube_ncl1_2"},
        {"Name|NAME|nAme|NAME", "Name|Name_ncl2_lu14|Name_ncl2_ul1lu2|Name_ncl2_lu14_ncl1_1"},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaA",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_ncl2_lu-2147483648"},
    };
    for (const auto& [names, encoded] : cases) {
        KFbxRenamingStrategy encoder(kEncode);
        KFbxRenamingStrategy decoder(kDecode);
        EXPECT_EQ(Renamed(encoder, names), encoded);
        EXPECT_EQ(Renamed(decoder, encoded), names);
    }
    KFbxRenamingStrategy encoder(kEncode);
    // The literal A_ncl1_1 already occupies number 1, so the repeated A moves on to 2.
    EXPECT_EQ(Renamed(encoder, "A|A_ncl1_1|A"), "A|A_ncl1_1|A_ncl1_2");
    KFbxRenamingStrategy decoder(kDecode);
    // A number in parentheses goes together with the mark. With (a) the mark stays and the
    // parentheses become underscores, and a mark with nothing before it is kept as a name.
    EXPECT_EQ(Renamed(decoder, "Box(12)_ncl1_3|Box(a)_ncl1_3|_ncl1_1|a b:c d"),
              "Box|Box_a__ncl1_3|_ncl1_1|a_b:c_d");
    EXPECT_EQ(decoder.GetNameSpace(), "a_b");
}

TEST(Renaming, ClashModeChoosesWhatIsMarkedAndForgetsOnChange) {
    KFbxRenamingStrategy strategy(kEncode);
    strategy.SetClashMode(kCaseOnly);
    EXPECT_EQ(Renamed(strategy, "a|a|A"), "a|a|a_ncl2_lu1");
    // Changing the mode clears the record; otherwise the first a below would already count as a
    // repeat.
    strategy.SetClashMode(kExactOnly);
    EXPECT_EQ(Renamed(strategy, "a|a|A"), "a|a_ncl1_1|A");
    strategy.SetClashMode(kBoth);
    strategy.SetIgnoreCaseClashes(true);
    EXPECT_EQ(Renamed(strategy, "a|A"), "a|A");
}

TEST(Renaming, EncodingCleansCharactersAndFindsTheNamespace) {
    KFbxRenamingStrategy strategy(kEncode);
    strategy.SetSourceSeparator(".");
    strategy.SetPrefixLeadingDigit(true);
    KName name("3d.my node.#1");
    // Rename returns false although cleaning changed the text, so the result can't be used to
    // detect a change.
    EXPECT_FALSE(strategy.Rename(name));
    EXPECT_EQ(name.GetCurrentName(), "_3d:my_node:_1");
    EXPECT_EQ(name.GetNameSpace(), "_3d:my_node");
}

}  // namespace
}  // namespace zntkit
