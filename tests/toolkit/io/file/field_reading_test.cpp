#include <gmock/gmock.h>

#include <numeric>

#include "tests/support/fbx_builder.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/math/vector.h"
#include "toolkit/io/file/field_scope.h"

namespace zntkit::test {
namespace {

using testing::ElementsAre;
using Strings = std::vector<std::string>;

template <class Element>
std::vector<Element> Copy(std::span<const Element> elements) {
    return {elements.begin(), elements.end()};
}

Strings ReadStrings(KFbx& file, std::string_view name) {
    const FieldScope field{file, name};
    Strings texts(file.FieldGetValueCount());
    std::generate(texts.begin(), texts.end(), [&] { return file.FieldReadString(); });
    return texts;
}

std::string Ascii(std::string_view body, std::string_view version = "6.1.0") {
    return std::string("; FBX ").append(version).append(" project file\n").append(body);
}

class AnyEncoding : public testing::TestWithParam<FbxEncoding> {
protected:
    OpenedFbx Open(const Block& fields) { return OpenedFbx(fields, {.encoding = GetParam()}); }
};

INSTANTIATE_TEST_SUITE_P(Fields, AnyEncoding, testing::ValuesIn(kAllFbxEncodings),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(AnyEncoding, ReadsEveryTypeOfValue) {
    OpenedFbx file = Open({{"All", 'Y', -7, std::int64_t{1} << 40, 1.5f, 0.1, KTime(99), "Model::a \"b\"\n{",
                            "", Raw({"\0\1\xFF", 3}), 1e-40, 1e-308}});
    ASSERT_TRUE(file.FieldBegin("aLL"));
    EXPECT_EQ(file.FieldGetValueCount(), 11);
    EXPECT_EQ(file.FieldReadChar(), 'Y');
    EXPECT_EQ(file.FieldReadInt(), -7);
    EXPECT_EQ(file.FieldReadInt64(), std::int64_t{1} << 40);
    EXPECT_EQ(file.FieldReadDouble(), 1.5);
    EXPECT_EQ(file.FieldReadFloat(), 0.1f);
    EXPECT_EQ(file.FieldReadTime(), KTime(99));
    const char* const text = file.FieldReadString();
    EXPECT_STREQ(file.FieldReadString(), "");
    EXPECT_THAT(Copy(file.FieldReadRaw()), ElementsAre(0, 1, 255));
    EXPECT_STREQ(text, "Model::a \"b\"\n{");
    EXPECT_EQ(file.FieldReadFloat(), 0.0f);
    EXPECT_EQ(file.FieldReadDouble(), 0.0);
    EXPECT_EQ(file.FieldReadInt(), 0);
    EXPECT_EQ(file.FieldGetRemainingValueCount(), -1);
}

TEST_P(AnyEncoding, ReadsArrays) {
    OpenedFbx file = Open({{"D", Array<double>({1.5, -2})},
                           {"F", Array<float>({0.25f})},
                           {"Ints", Array<int>({1, -2, 70000})},
                           {"B", BoolArray({1, 0})},
                           {"C", Array<char>({'x', '"'})},
                           {"Empty", Array<int>({})},
                           {"Plain", 5}});
    file.FieldBegin("D");
    const std::span<const double> doubles = file.FieldReadDoubleArray();
    file.FieldBegin("F");
    EXPECT_THAT(Copy(file.FieldReadFloatArray()), ElementsAre(0.25f));
    file.FieldBegin("Ints");
    EXPECT_THAT(Copy(file.FieldReadIntArray()), ElementsAre(1, -2, 70000));
    file.FieldBegin("B");
    EXPECT_THAT(Copy(file.FieldReadBoolArray()), ElementsAre(1, 0));
    file.FieldBegin("C");
    EXPECT_THAT(Copy(file.FieldReadByteArray()), ElementsAre('x', '"'));
    EXPECT_THAT(Copy(doubles), ElementsAre(1.5, -2));
    file.FieldBegin("Empty");
    EXPECT_TRUE(file.FieldReadIntArray().empty());
    file.FieldBegin("Plain");
    EXPECT_TRUE(file.FieldReadIntArray().empty());
    EXPECT_EQ(file.FieldReadInt(), 5);
}

TEST_P(AnyEncoding, ReadsRunsAsSingleReadsWould) {
    std::vector<double> numbers(1000);
    std::iota(numbers.begin(), numbers.end(), 0.5);
    OpenedFbx file = Open({{"V", Values(numbers)}, {"I", "first", Values<int>({4, -5})}});
    file.FieldBegin("V");
    std::vector<KFbxVector4> points(300, {0, 0, 0, 7});
    file.FieldReadVectors(points);
    EXPECT_EQ(points[299].ToDouble4(), (KFbxDouble4{897.5, 898.5, 899.5, 7}));
    KFbxVector2 pairs[2];
    file.FieldReadVectors(pairs);
    EXPECT_EQ(pairs[1], KFbxVector2(902.5, 903.5));
    EXPECT_THAT(file.FieldReadRemainingDoubles(),
                testing::ElementsAreArray(numbers.begin() + 904, numbers.end()));
    file.FieldReadVectors(pairs);
    EXPECT_EQ(pairs[1], KFbxVector2());
    EXPECT_TRUE(file.FieldReadRemainingDoubles().empty());
    file.FieldBegin("I");
    file.FieldReadString();
    EXPECT_THAT(file.FieldReadRemainingInts(), ElementsAre(4, -5));
}

TEST_P(AnyEncoding, VisitsOccurrencesInOrderAmongManyNames) {
    Block fields;
    for (int i = 0; i < 200; ++i) {
        fields.push_back({(i < 100 ? "Name" : "NAME") + std::to_string(i % 100), i});
    }
    OpenedFbx file = Open(fields);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(file.FieldReadNamedInt("name" + std::to_string(i % 100), -1), i);
    }
    EXPECT_EQ(file.FieldGetInstanceCount("Name7"), 2);
    EXPECT_FALSE(file.FieldBegin("Name7"));
    EXPECT_FALSE(file.FieldBeginAt("Name7", 2) || file.FieldBeginAt("Name7", -1));
    ASSERT_TRUE(file.FieldBeginAt("Name7", 1));
    EXPECT_EQ(file.FieldReadInt(), 107);
    file.FieldListRewind();
    EXPECT_EQ(file.FieldReadNamedInt("Name7"), 7);

    double values[2] = {1, 2};
    EXPECT_FALSE(file.FieldReadNamedDoubles("Absent", values, KFbxDouble2{3, 4}));
    EXPECT_FALSE(file.FieldReadNamedDoubles("Absent", values));
    EXPECT_THAT(values, ElementsAre(3, 4));
}

TEST_P(AnyEncoding, GuardsResumeTheEnclosingField) {
    OpenedFbx file =
        Open({{"M", 1, 2, Block{{"In", Block{{"X", 10}}}}}, {"M", 3, 4}, {"Other", 0}, {"M", 5, 6, Block{}}});
    std::vector<int> seen;
    while (FieldScope model{file, "M"}) {
        seen.push_back(file.FieldReadInt());
        if (BlockScope body{file}) {
            const FieldBlock inner{file, "In"};
            seen.push_back(file.FieldReadNamedInt("X", -1));
        }
        seen.push_back(file.FieldReadInt());
        file.FieldBegin("Other");
    }
    EXPECT_THAT(seen, ElementsAre(1, 10, 2, 3, 4, 5, -1, 6));
    EXPECT_FALSE(file.GetError().HasError());
}

TEST_P(AnyEncoding, RefusesBlocksBeyondTheDepthLimit) {
    Block fields;
    for (int i = 0; i <= limits::kMaxNestingDepth; ++i) {
        Block outer;
        outer.emplace_back("B", std::move(fields));
        fields = std::move(outer);
    }
    OpenedFbx file = Open(fields);
    int depth = 0;
    while (file.FieldBegin("B") && file.FieldBlockBegin())
        ++depth;
    EXPECT_EQ(depth, limits::kMaxNestingDepth);
    EXPECT_EQ(file.GetLastErrorID(), KFbx::kFileCorrupted);
}

TEST(BinaryFields, WrongTypesReadAsDefaults) {
    OpenedFbx file(Block{{"A", 1'000'000, 1, 1, Array<double>({2}), 2.0, '\3'}});
    file.FieldBegin("A");
    EXPECT_TRUE(file.FieldReadRaw().empty());
    EXPECT_STREQ(file.FieldReadString(), "");
    EXPECT_EQ(file.FieldReadDouble(), 0);
    EXPECT_TRUE(file.FieldReadIntArray().empty());
    EXPECT_THAT(Copy(file.FieldReadDoubleArray()), ElementsAre(2));
    EXPECT_EQ(file.FieldReadTime().GetTicks(), 92'372'316'000);
    EXPECT_EQ(file.FieldReadInt64(), 3);
}

TEST(BinaryFields, ArrayThatContradictsItsHeaderIsEmptyUnlessItsStreamEndsEarly) {
    constexpr int kCount = 0, kCountTop = 3, kEncoding = 4;
    struct Damage {
        int offset;
        int byte;
        std::vector<double> compressed;  // what the compressed form reads as
    };
    const Damage damages[] = {{kCount, 2, {}},
                              {kCount, 4, {1, 2, 3, 0}},
                              {kCountTop, 0x10, {}},
                              {kCountTop, 0x20, {}},
                              {kEncoding, 2, {}}};
    for (const FbxEncoding encoding : {FbxEncoding::kBinary, FbxEncoding::kCompressed}) {
        for (const auto& [offset, byte, compressed] : damages) {
            std::string bytes = BuildFbx({{"Data", Array<double>({1, 2, 3}), 7}}, {.encoding = encoding});
            bytes[bytes.find("Datad") + 5 + offset] = static_cast<char>(byte);
            OpenedFbx file(bytes);
            ASSERT_TRUE(file.FieldBegin("Data"));
            EXPECT_EQ(Copy(file.FieldReadDoubleArray()),
                      encoding == FbxEncoding::kCompressed ? compressed : std::vector<double>{})
                << offset << " " << byte;
            EXPECT_EQ(file.FieldReadInt(), 7);
        }
    }
}

TEST(BinaryFields, CompressedArraysOfAFileInflateOnlyWithinItsAllowance) {
    // Half the floor each, from a file far too small to raise it.
    const std::vector<int> half(limits::kMinInflatedBytes / 2 / sizeof(int), 7);
    OpenedFbx file({{"A", Array(half)}, {"B", Array(half)}, {"C", Array<int>({1}), 2}},
                   {.encoding = FbxEncoding::kCompressed});
    ASSERT_LT(std::ssize(file.Bytes()) * limits::kInflatedBytesPerFileByte, limits::kMinInflatedBytes);
    for (const char* name : {"A", "B"}) {
        ASSERT_TRUE(file.FieldBegin(name));
        EXPECT_EQ(file.FieldReadIntArray().size(), half.size()) << name;
    }
    EXPECT_FALSE(file.FieldArraysExceededInflation());
    EXPECT_FALSE(file.GetError().HasError());

    ASSERT_TRUE(file.FieldBegin("C"));
    EXPECT_TRUE(file.FieldReadIntArray().empty());
    EXPECT_EQ(file.FieldReadInt(), 2);
    EXPECT_TRUE(file.FieldArraysExceededInflation());
    EXPECT_EQ(file.GetLastErrorID(), KFbx::kFileCorrupted);
}

TEST(BinaryFields, DamagedBlockLeavesTheEnclosingListCurrent) {
    const std::string sound =
        BuildFbx({{"Outer", Block{{"Inner", 1}}}, {"Next", 2}}, {.header = std::nullopt, .footer = false});
    const int record = static_cast<int>(sound.find("Inner") - fbx::kRecordHeaderSize);
    const std::pair<int, int> damages[] = {
        {record, 27},    {record, record},    {record, static_cast<int>(sound.size()) - 13},
        {record + 4, 2}, {record + 11, 0xFF}, {record + 18, 'Y'}};
    for (const auto& [offset, byte] : damages) {
        std::string bytes = sound;
        bytes[offset] = static_cast<char>(byte);
        OpenedFbx file(bytes);
        EXPECT_FALSE(FieldBlock(file, "Outer")) << offset << " " << byte;
        EXPECT_EQ(file.GetLastErrorID(), KFbx::kFileCorrupted);
        EXPECT_EQ(file.FieldReadNamedInt("Next"), 2);
    }
}

TEST(AsciiFields, TokenisesStatements) {
    const std::pair<const char*, Strings> cases[] = {
        {"A: 1,2,\n  3 4\r\n,5\rB: 6", {"1", "2", "3", "4", "5"}},
        {"A: 1,\n  ; C: \"{ 9\n2;3\n", {"1", "2;3"}},
        {"A: \"{ a: ; }\", \"\", x&quot;y&lf;&amp;", {"{ a: ; }", "", "x\"y\n&amp;"}},
        {"A: ,,1,:2 { B: 7 } 3\nB: 4", {"1", "2", "3"}},
        {"B: { A: 1 } A: 2 ", {"2"}},
        {"B: 1,A: 2\nTwo words: 3", {"2"}},
        {"\"A\": 1\n\"B C\": 2", {"1"}},
        {"A: \"two\nlines\", 3\nB: 4", {"two\nlines", "3"}},
        {"A: \"x {\r\n B: 1 }\" 2\nB: }", {"x {\r\n B: 1 }", "2"}},
        {"A: \"open, 1\nB: 2", {"open, 1"}},
        {"A: 1\n}\nA: 2", {"1"}},
    };
    for (const auto& [text, values] : cases) {
        OpenedFbx file(Ascii(text));
        EXPECT_EQ(ReadStrings(file, "A"), values) << text;
        EXPECT_EQ(file.FieldGetInstanceCount("A"), 1) << text;
    }
}

TEST(AsciiFields, OnlyBracesOpenBlocks) {
    OpenedFbx file(Ascii("Loop: 0@ 25@\nOne line: { ; note\n In: 1 } Open: {\n Last: 2"));
    EXPECT_FALSE(FieldBlock(file, "Loop"));
    for (const auto& [outer, inner, value] : {std::tuple{"One line", "In", 1}, {"Open", "Last", 2}}) {
        const FieldBlock block{file, outer};
        EXPECT_EQ(file.FieldGetInstanceCount(""), 0);
        EXPECT_EQ(file.FieldReadNamedInt(inner), value);
    }
}

TEST(AsciiFields, NumbersAreReadLeniently) {
    OpenedFbx file(Ascii("D: +1.5,\"2\",3x,x,1e999,-.5\nI: 1.9,99999999999,+3"));
    file.FieldBegin("D");
    EXPECT_THAT(file.FieldReadRemainingDoubles(), ElementsAre(1.5, 2, 3, 0, HUGE_VAL, -0.5));
    file.FieldBegin("I");
    EXPECT_THAT(file.FieldReadRemainingInts(), ElementsAre(1, INT32_MAX, 3));
}

TEST(AsciiFields, LongLineSplitsNothing) {
    const std::string text(20'000, 'x');
    OpenedFbx file(Ascii("A: \"" + text + "\"," + text));
    EXPECT_EQ(ReadStrings(file, "A"), (Strings{text, text}));
}

TEST(AsciiFields, ArrayMustHoldExactlyWhatItAnnounces) {
    for (const char* text : {"A: *3 { a: 1,2 }", "A: *1 { a: 1,2 }", "A: *1 { a: 1\n a: 2 }", "A: *2",
                             "A: *2000000000 { a: 1 }"}) {
        OpenedFbx file(Ascii(text));
        file.FieldBegin("A");
        EXPECT_EQ(file.FieldGetValueType(), 'a');
        EXPECT_TRUE(file.FieldReadDoubleArray().empty()) << text;
    }
}

TEST(AsciiFields, TimesAreSecondsBeforeVersion2001) {
    EXPECT_EQ(OpenedFbx(Ascii("T: 1.5", "2.0.0")).FieldReadNamedTime("T").GetSecondDouble(), 1.5);
    EXPECT_EQ(OpenedFbx(Ascii("T: 1.5,7", "2.0.1")).FieldReadNamedTimeSpan("T"),
              (KTimeSpan{KTime(1), KTime(7)}));
}

void ReadEverything(KFbx& file) {
    while (FieldScope field{file, "A"}) {
        for (int left = file.FieldGetValueCount(); left > 0; --left) {
            if (file.FieldReadIntArray().empty())
                left % 2 ? void(file.FieldReadString()) : void(file.FieldReadInt64());
        }
        if (BlockScope block{file}) ReadEverything(file);
    }
}

TEST_P(AnyEncoding, EveryTruncationAndDamagedByteEndsCleanly) {
    const std::string sound =
        BuildFbx({{"A", "Model::x", 'c', Block{{"A", Array<int>({1, 2, 3})}, {"A", Raw("raw"), 1.5}}}},
                 {.encoding = GetParam()});
    const std::size_t fields_end = sound.size() - (GetParam() == FbxEncoding::kAscii ? 0 : 200);
    // Setting the cipher up is slow under the sanitizers, and its reader is the same as the others'.
    for (std::size_t at = 0; at < sound.size(); at += GetParam() == FbxEncoding::kEnciphered ? 23 : 1) {
        OpenedFbx cut(sound.substr(0, at));
        ReadEverything(cut);
        EXPECT_FALSE(cut.IsBinary() && at < fields_end && cut.Opened()) << at;
        for (const char byte : {'\0', '\xFF', '"', '{', '}', ':', ';'}) {
            OpenedFbx damaged(std::string(sound).replace(at, 1, 1, byte));
            ReadEverything(damaged);
        }
    }
}

}  // namespace
}  // namespace zntkit::test
