/*
 * Checks which files KFbx opens, which version and error it reports, and which section it then
 * reads. Most tests build the bytes with BuildFbx, change one option or byte, and open the result
 * through OpenedFbx; the others write to a temporary folder and call KFbx directly. Sections must
 * be closed before another is opened, and the value of the Answer field tells which one is
 * current.
 */
#include <gtest/gtest.h>

#include "tests/support/fbx_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/io/file/field_scope.h"

namespace zntkit::test {
namespace {

// The main section answers 42, while the extension sections further down store 1 and 2 under the
// same name.
const Block kFields{{"Answer", 42}};

TEST(Project, FirstLineOfAnAsciiFileGivesTheVersion) {
    const std::string legacy = "; " + std::string(fbx::kLegacyProductWord);
    // Three parts such as 6.1.0 give 6 * 1000 + 1 * 100 + 0 = 6100. With the legacy word, a
    // two-part 4.5 counts its second part in tens, 4 * 1000 + 5 * 10 = 4050, but 4.5.0 gives 4500
    // again. A comma, a "#" or a missing "file" makes the version 0, and the open fails.
    const std::pair<std::string, int> cases[] = {
        {"; FBX 6.1.0 project file", 6100},     {";FBX 5.12.103 PROJECT File", 5203},
        {"; FBX 4.5 project file", 4500},       {legacy + " 4.5 project file", 4050},
        {legacy + " 4.5.0 project file", 4500}, {"; FBX 6,1 project file", 0},
        {"# FBX 6.1.0 project file", 0},        {"; FBX 6.1.0 project", 0},
    };
    for (const auto& [line, version] : cases) {
        const OpenedFbx file(line + "\n");
        EXPECT_EQ(file.Opened(), version != 0) << line;
        EXPECT_EQ(file.ProjectGetSectionVersion(0), version) << line;
    }
}

TEST(Project, SignatureIgnoresCaseButNeedsItsZero) {
    std::string bytes = BuildFbx(kFields);
    // Flips the one bit by which upper and lower case differ in ASCII.
    bytes[1] ^= 'a' - 'A';
    EXPECT_TRUE(OpenedFbx(bytes).Opened());
    // The index is one past the signature's text, where the zero has to stand.
    bytes[fbx::kBinarySignature.size()] = ' ';
    EXPECT_FALSE(OpenedFbx(bytes).Opened());
}

TEST(Project, OnlyTheLenientOpenTakesAFileWithoutAHeader) {
    const TempFolder folder;
    const std::string path = folder.Write("a.fbx", "Answer: 42\n");
    KFbx file;
    // The name is given without its extension; the error text shows that ".fbx" was added.
    EXPECT_FALSE(file.ProjectOpenProject(folder.Path("a")));
    EXPECT_EQ(file.GetLastErrorString(), "File is corrupted " + path);
    ASSERT_TRUE(file.ProjectOpenFile(path));
    // Without a header there is no version to read, and the lenient open reports 1000.
    EXPECT_EQ(file.GetFileVersion(), 1000);
    EXPECT_FALSE(file.IsVersionAtLeast2000());
    EXPECT_EQ(file.FieldReadNamedInt("Answer"), 42);
    EXPECT_FALSE(file.ProjectOpenFile(path + "x"));
    EXPECT_EQ(file.GetLastErrorID(), KFbx::kFileNotOpened);
    EXPECT_EQ(file.GetLastErrorString(), "Unable to open file " + path + "x");
}

TEST(Project, DataFolderTakesPrecedence) {
    const TempFolder folder;
    folder.Write("a.fbd/Project.bin", BuildFbx(kFields));
    KFbx file;
    // The text in a.fbx could not be opened as a project, so success proves that a.fbd/Project.bin
    // was read instead.
    ASSERT_TRUE(file.ProjectOpenProject(folder.Write("a.fbx", "not this")));
    EXPECT_EQ(file.FieldReadNamedInt("Answer"), 42);
}

TEST(Project, RefusesVersionsAndCiphersItCannotRead) {
    const TempFolder folder;
    KFbx file;
    EXPECT_FALSE(file.ProjectOpenProject(folder.Write("a.fbx", BuildFbx(kFields, {.version = 7100}))));
    EXPECT_STREQ(file.GetLastErrorString(), "FBX file version 7.1.0 is not supported in this product");
    // The version remains readable after the refusal. The refusal belongs to this way of opening,
    // since the same 7100 opens through OpenedFbx on the next line.
    EXPECT_EQ(file.ProjectGetSectionVersion(0), 7100);
    EXPECT_TRUE(OpenedFbx(kFields, {.version = 7100}).Opened());
    EXPECT_EQ(OpenedFbx(kFields, {.version = 8000}).GetLastErrorID(), KFbx::kVersionNotSupportedYet);
    EXPECT_STREQ(OpenedFbx(kFields, {.header = Block{{"EncryptionType", 2}}}).GetLastErrorString(),
                 "Encryption type is not supported");
    // The first line says 6.1.0, but a header extension without a version leaves the file version
    // at 0.
    EXPECT_EQ(OpenedFbx("; FBX 6.1.0 project file\nFBXHeaderExtension: {}").GetFileVersion(), 0);
}

TEST(Project, HeaderExtensionFillsTheInfoInEveryEncoding) {
    struct Info : KFbxFileHeaderInfo {
        // Opening depends on this answer: the last check of the loop uses a file without the Extra
        // field and expects the open to fail.
        bool ReadExtendedHeaderInformation(KFbx& file) override {
            return file.FieldReadNamedInt("Extra") == 9;
        }
    };
    const Block header{
        {"Long", Values(std::vector<int>(20'000, 1))},
        {"CurrentCameraResolution", Block{{"CameraName", "Cam"}, {"CameraResolutionH", 480.0}}},
        {"CreationTimeStamp", Block{{"Version", 1000}, {"Year", 2009}, {"Millisecond", 5}}},
        {"Creator", "me"},
        {"OtherFlags", Block{{"FlagPLE", 1}}},
        {"Extra", 9},
    };
    for (const FbxEncoding encoding : kAllFbxEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        Info info;
        OpenedFbx file(BuildFbx(kFields, {.encoding = encoding, .header = header}), {.header_info = &info});
        // After the header has been read, the main section must be the current one.
        EXPECT_EQ(file.FieldReadNamedInt("Answer"), 42);
        EXPECT_TRUE(info.camera_resolution.in_use && info.has_creation_time && info.ple);
        EXPECT_EQ(info.camera_resolution.camera_name + info.creator, "Camme");
        EXPECT_EQ(info.camera_resolution.height, 480);
        EXPECT_EQ(info.creation_time, (KFbxCreationTime{.year = 2009, .millisecond = 5}));
        EXPECT_FALSE(OpenedFbx(BuildFbx(kFields, {.encoding = encoding}), {.header_info = &info}).Opened());
    }
}

TEST(Project, OpenReadsOnlyTheHeaderAndCloseLeavesTheStreamOpen) {
    struct CountingFile : KMemoryFile {
        std::size_t Read(void* buffer, std::size_t count) override {
            // Adds what was asked for rather than what was delivered, so the total can only
            // overstate the bytes read.
            total += count;
            return KMemoryFile::Read(buffer, count);
        }
        std::size_t total = 0;
    };
    for (const FbxEncoding encoding : kAllFbxEncodings) {
        std::string bytes =
            BuildFbx({{"Big", Values(std::vector<int>(50'000, 123456))}}, {.encoding = encoding});
        CountingFile stream;
        stream.OpenMemory(bytes.data(), bytes.size());
        KFbx file;
        EXPECT_TRUE(file.ProjectOpenStream(stream, {.open_main_section = false}));
        EXPECT_LT(stream.total, bytes.size() / 10);
        std::span<std::byte> memory;
        // Hands the memory block back to the caller. The stream was opened by the caller too, so
        // closing the project must not close it.
        file.ProjectClose(&memory);
        EXPECT_EQ(memory.size(), bytes.size());
        EXPECT_TRUE(stream.IsOpen());
    }
}

TEST(Project, ExtensionSectionsCountFromTheEnd) {
    // The length of the header shifts the cipher's blocks against the alignment of the footers.
    for (std::size_t shift = 0; shift < 16; ++shift) {
        OpenedFbx file(kFields, {.encoding = shift == 0 ? FbxEncoding::kBigEndian : FbxEncoding::kEnciphered,
                                 .header = Block{{"Creator", std::string(shift, 'x')}},
                                 .extension_sections = {{{"Answer", 1}}, {{"Answer", 2}}}});
        EXPECT_EQ(file.FieldReadNamedInt("Answer"), 42);
        // The main section is still open here; the call returns false without recording an error.
        EXPECT_FALSE(file.ProjectOpenExtensionSection(0) || file.GetError().HasError());
        // Section 0 is the main one. Section 1 is the extension written last, with answer 2, and
        // section 2 the one before it, with answer 1.
        for (const auto& [section, answer] : {std::pair{1, 2}, {2, 1}, {0, 42}}) {
            file.ProjectCloseSection();
            ASSERT_TRUE(file.ProjectOpenSection(section)) << shift;
            EXPECT_EQ(file.FieldReadNamedInt("Answer"), answer);
        }
        file.ProjectCloseSection();
        // ProjectOpenSection(2) worked above because it counts the main section as 0; among the
        // two extensions alone, 2 is past the end.
        EXPECT_FALSE(file.ProjectOpenExtensionSection(2));
        EXPECT_EQ(file.GetLastErrorID(), KFbx::kSectionDoesNotExist);
    }
}

TEST(Project, FooterThatPointsBeforeTheFileIsIgnored) {
    std::string bytes = BuildFbx(kFields);
    // Sets the fourth byte of the block just before the closing magic. As the top byte of a
    // little-endian 32-bit distance it means at least 0x7F000000 bytes, far more than the file
    // holds.
    bytes[bytes.size() - fbx::kFooterMagic.size() - fbx::kSectionBlockSize + 3] = '\x7F';
    const OpenedFbx file(bytes);
    EXPECT_TRUE(file.Opened());
    EXPECT_EQ(file.ProjectGetExtensionSectionCount(), 0);
}

TEST(Project, BinarySectionNeedsBothIdentityFieldsOrNothingAfterIt) {
    const std::string bare = BuildFbx(kFields, {.footer = false});
    EXPECT_TRUE(OpenedFbx(bare).Opened());
    // Without identity fields, a single byte after the section is already too much.
    EXPECT_FALSE(OpenedFbx(bare + '\0').Opened());
    const std::string code(16, 'c');
    EXPECT_EQ(OpenedFbx(BuildFbx({{"FileId", Raw("id")}}, {.footer = false}) + code).GetLastErrorID(),
              KFbx::kFileCorrupted);
    // Source is longer than a 16-byte code, and the number in CreationTime exceeds 32 bits, yet
    // such values must not stop the open. Once both fields are there, the code after them is
    // required, as the last check shows.
    const std::string both =
        BuildFbx({{"Source", std::string(40, 's')}, {"CreationTime", "99999999999-x"}}, {.footer = false});
    EXPECT_TRUE(OpenedFbx(both + code).Opened());
    EXPECT_FALSE(OpenedFbx(both).Opened());
}

TEST(Project, FooterCodeIsComparedOnceThereIsAnIdentity) {
    const KFbxFormatKeys keys{
        .has_identity = true, .identity = {1, 2, 3}, .footer_key = {4, 5, 6}, .footer_seed = 7};
    const KFbxCode id = KFbxFooterCode(keys, {.month = 4, .second = 59}).GetFileId();
    // The digits of second 59 enter first, and each byte is mixed with the one before it, the
    // first with the seed. So id[0] = 0x01 ^ 0x35 ^ 0x07 = 0x33, and id[1] = 0x02 ^ 0x39 ^ 0x33 =
    // 0x08.
    EXPECT_EQ(id[0], 1 ^ '5' ^ 7);
    EXPECT_EQ(id[1], 2 ^ '9' ^ id[0]);
    for (const bool same_keys : {true, false}) {
        // The main section stays closed at first because the keys must be set before the footer is
        // compared, which happens when that section opens.
        OpenedFbx file(BuildFbx(kFields, {.keys = same_keys ? keys : KFbxFormatKeys{}}),
                       {.open_main_section = false});
        file.SetFormatKeys(keys);
        EXPECT_EQ(file.ProjectOpenMainSection(), same_keys);
    }
}

TEST(Project, EncipheredFileIsCheckedOnRequest) {
    std::string bytes = BuildFbx(kFields, {.encoding = FbxEncoding::kEnciphered});
    EXPECT_TRUE(OpenedFbx(bytes, {.check_crc = true}).Opened());
    EXPECT_EQ(OpenedFbx(bytes.substr(0, bytes.find("kkkk") + 100)).GetLastErrorID(), KFbx::kFileCorrupted);
    // One flipped bit goes unnoticed by a plain open; only check_crc reports it.
    bytes[bytes.size() - 60] ^= 1;
    EXPECT_TRUE(OpenedFbx(bytes).Opened());
    EXPECT_EQ(OpenedFbx(bytes, {.check_crc = true}).GetLastErrorID(), KFbx::kCrcCheckFailed);
}

TEST(Project, PasswordMustMatchInFull) {
    // Its first character equals the seed, so the scrambled form begins with a zero byte. A
    // comparison that stopped there would accept the empty password or the first character alone.
    const std::string scrambles_to_zero{static_cast<char>(KFbxFormatKeys::BuiltIn().password_seed), 'x'};
    for (const std::string& password : {std::string("open sesame"), scrambles_to_zero}) {
        OpenedFbx file(kFields, {.password = password});
        EXPECT_FALSE(file.CheckPassword("") || file.CheckPassword(password.substr(0, 1)));
        EXPECT_TRUE(file.HasNodeIdField());
        EXPECT_TRUE(file.CheckPassword(password));
        EXPECT_FALSE(file.HasNodeIdField());
        // The unlocking lasts only as long as the section is open: after reopening, the field is
        // visible again and the password is needed anew.
        file.ProjectCloseSection();
        file.ProjectOpenMainSection();
        EXPECT_TRUE(file.HasNodeIdField());
    }
    EXPECT_TRUE(OpenedFbx(kFields).CheckPassword("anything"));
}

}  // namespace
}  // namespace zntkit::test
