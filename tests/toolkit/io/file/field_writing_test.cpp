#include <gtest/gtest.h>

#include "tests/support/fbx_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/io/file/field_scope.h"

namespace zntkit::test {
namespace {

constexpr std::uint8_t kBytes[] = {1, 2, 3};

void WriteSample(KFbx& file) {
    file.FieldWriteBegin("Two words");
    file.FieldWriteInt(1);
    file.FieldWriteDouble(2.5);
    file.FieldWriteString("Model::\"a\"");
    file.FieldWriteBlockBegin();
    file.FieldWriteBegin("Inner");
    file.FieldWriteFloat(20.0f);
    file.FieldWriteChar('Y');
    file.FieldWriteTime(KTime::FromSeconds(1));
    file.FieldWriteRaw(kBytes);
    file.FieldWriteEnd();
    file.FieldWriteBlockEnd();
    file.FieldWriteEnd();
}

std::string AsciiOf(int version, const std::function<void(KFbx&)>& write) {
    const FbxOptions options{.encoding = FbxEncoding::kAscii, .version = version};
    return WriteAndReopen(options, write)->Bytes().substr(BuildFbx({}, options).size());
}

void AppendSection(KFbx& file, int number, bool replace_last) {
    ASSERT_TRUE(file.ProjectCreateExtensionSection(replace_last));
    file.FieldWriteBegin("Number");
    file.FieldWriteInt(number);
    file.FieldWriteEnd();
    file.ProjectCloseSection();
}

TEST(FieldWriting, WhatIsWrittenReadsBack) {
    for (const FbxEncoding encoding : {FbxEncoding::kAscii, FbxEncoding::kBinary, FbxEncoding::kBigEndian}) {
        SCOPED_TRACE(NameOf(encoding));
        const auto file = WriteAndReopen({.encoding = encoding}, WriteSample);
        ASSERT_TRUE(file->FieldBegin("Two words"));
        EXPECT_EQ(file->FieldReadInt(), 1);
        EXPECT_EQ(file->FieldReadDouble(), 2.5);
        EXPECT_STREQ(file->FieldReadString(), "Model::\"a\"");
        ASSERT_TRUE(file->FieldBlockBegin() && file->FieldBegin("Inner"));
        EXPECT_EQ(file->FieldReadFloat(), 20.0f);
        EXPECT_EQ(file->FieldReadChar(), 'Y');
        EXPECT_EQ(file->FieldReadTime(), KTime::FromSeconds(1));
        EXPECT_EQ(file->FieldReadRaw().size(), 3u);
    }
}

TEST(FieldWriting, AsciiHasItsFixedLayout) {
    EXPECT_EQ(AsciiOf(2000, WriteSample),
              "\"Two words\": 1,2.5, \"Model::&quot;a&quot;\" {\n    Inner: 20,Y,1,\n \"AQID\"\n}\n");
    const std::string wide(120, 'x');
    const auto write_wide = [&](KFbx& file) {
        file.SetFbx7Enabled(false);
        file.FieldWriteBegin("A");
        file.FieldWriteString(wide);
        file.FieldWriteTimeSpan({KTime(1), KTime(2)});
    };
    EXPECT_EQ(AsciiOf(7000, write_wide), "A: \"" + wide + "\"\n    ,1,2");
}

TEST(FieldWriting, MisuseSetsAnErrorThatStopsLaterWrites) {
    const std::pair<void (*)(KFbx&), const char*> cases[] = {
        {[](KFbx& file) { file.FieldWriteInt(1); }, "Write field error : Field not opened"},
        {[](KFbx& file) { file.FieldWriteBlockBegin(); }, "Write field error : Field not opened"},
        {[](KFbx& file) { file.FieldWriteBlockEnd(); }, "Invalid data"},
        {[](KFbx& file) { file.FieldWriteString(static_cast<const char*>(nullptr)); },
         "Write field error : NULL value"},
        {[](KFbx& file) { file.FieldWriteBegin("A"), file.FieldWriteBegin("B"); },
         "Begin Field error last field not closed"},
        {[](KFbx& file) { file.FieldWriteRaw(std::vector<std::uint8_t>(2689)); },
         "Raw data size too large for current file mode"},
    };
    for (const auto& [misuse, message] : cases) {
        OpenedFbx file(Block{}, {.encoding = FbxEncoding::kAscii});
        misuse(file);
        const std::string before = file.Bytes();
        WriteSample(file);
        EXPECT_EQ(file.GetLastErrorID(), KFbx::kInvalidData);
        EXPECT_STREQ(file.GetLastErrorString(), message);
        EXPECT_EQ(file.Bytes(), before);
    }
}

TEST(FieldWriting, FileOpenedByNameIsNeverChanged) {
    const TempFolder folder;
    const std::string bytes = BuildFbx({{"A", 1}}, {.footer = false});
    KFbx file;
    ASSERT_TRUE(file.ProjectOpenProject(folder.Write("a.fbx", bytes), {.open_main_section = false}));
    EXPECT_FALSE(file.ProjectCreateExtensionSection());
    WriteSample(file);
    EXPECT_EQ(file.GetLastErrorID(), KFbx::kNoSpaceLeft);
    file.ProjectClose();
    EXPECT_EQ(folder.Read("a.fbx"), bytes);
}

TEST(FieldWriting, ReplacingTheLastSectionKeepsTheOthers) {
    const TempFolder folder;
    KFile stream;
    ASSERT_TRUE(stream.Open(folder.Write("a.fbx", BuildFbx({{"Number", 0}}, {.footer = false})), "r+b"));
    KFbx file;
    const auto reopen = [&] {
        stream.SetPosition(0);
        return file.ProjectOpenStream(stream, {.open_main_section = false});
    };
    ASSERT_TRUE(reopen());
    AppendSection(file, 1, true);
    AppendSection(file, 2, false);
    ASSERT_TRUE(reopen());
    AppendSection(file, 3, true);

    ASSERT_TRUE(reopen());
    std::vector<int> numbers;
    for (int section = 0; file.ProjectOpenSection(section); ++section) {
        numbers.push_back(file.FieldReadNamedInt("Number", -1));
        file.ProjectCloseSection();
    }
    EXPECT_EQ(numbers, (std::vector{0, 3, 1}));
}

}  // namespace
}  // namespace zntkit::test
