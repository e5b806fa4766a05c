#include "host/support/run.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "host/support/command_line.h"
#include "host/support/plugin.h"
#include "platform/file_system.h"
#include "tests/support/temp_folder.h"
#include "toolkit/io/file/format.h"

namespace znthost {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using zntkit::platform::LeadingSeparatorIsRoot;

constexpr char kTriangle[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// While one lives, what this thread asks of files is held to their permissions, root's asking too: on Linux
// it gives up, for this thread alone, the capabilities that pass over them, and takes them back when it goes.
class HeldToPermissions {
public:
    HeldToPermissions() {
#ifdef __linux__
        if (syscall(SYS_capget, &header_, kept_) != 0) return;
        __user_cap_data_struct lowered[2] = {kept_[0], kept_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
#endif
    }
    HeldToPermissions(const HeldToPermissions&) = delete;
    HeldToPermissions& operator=(const HeldToPermissions&) = delete;
    ~HeldToPermissions() {
#ifdef __linux__
        if (lowered_) syscall(SYS_capset, &header_, kept_);
#endif
    }

private:
#ifdef __linux__
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct kept_[2] = {};
    bool lowered_ = false;
#endif
};

// Gives the owner every permission of the file again when it goes, so that the scratch folder can go.
class PermissionsRestored {
public:
    explicit PermissionsRestored(std::string path) : path_{std::move(path)} {}
    PermissionsRestored(const PermissionsRestored&) = delete;
    PermissionsRestored& operator=(const PermissionsRestored&) = delete;
    ~PermissionsRestored() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    }

private:
    std::string path_;
};

struct Output {
    ExitStatus status;
    std::string out;
    std::string err;
};

class HostRun : public testing::Test {
protected:
    Output Run(const std::vector<std::string>& arguments, bool terminal = false) const {
        const zntkit::platform::File out = zntkit::platform::OpenFile(folder_.Path("out"), "w+b");
        const zntkit::platform::File err = zntkit::platform::OpenFile(folder_.Path("err"), "w+b");
        const ExitStatus status = RunHost(arguments, {out.get(), err.get(), terminal});
        std::fflush(out.get());
        std::fflush(err.get());
        return {status, folder_.Read("out"), folder_.Read("err")};
    }

    zntkit::test::TempFolder folder_;
};

// What a user can act on, said before the library sees the path.
TEST_F(HostRun, SaysWhyThePathCantBeLoaded) {
    folder_.Write("folder.obj/inside", "");
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {folder_.Path("missing.obj"), "no such file"},
        {folder_.Path("no/such/folder.obj"), "no such file"},
        {folder_.Path("folder.obj"), "it is a folder"},
        {folder_.Path("\xFF.obj"), "its name is not UTF-8"},
        {folder_.Path("half\xC3.obj"), "its name is not UTF-8"},
    };
    // A device by the name of a model, which a link gives where links need no privilege.
    if (LeadingSeparatorIsRoot()) {
        const std::string device = folder_.Path("device.obj");
        std::filesystem::create_symlink("/dev/null", device);
        cases.push_back({device, "it is not a regular file"});
    }
    for (const auto& [path, reason] : cases) {
        const Output output = Run({path});
        EXPECT_EQ(output.err, "znt-host: can't load " + path + ": " + reason + "\n");
        EXPECT_EQ(output.status, kFailed) << path;
        EXPECT_EQ(output.out, "");
    }
}

// Files that no user here may read can't be made for every user the tests run as, root among them; so the
// facts are given, and the order in which they count is what is checked. Whether an empty file loads is the
// library's to say.
TEST(PathProblems, EachFactGivesTheReasonThatCountsFirst) {
    using zntkit::platform::FileKind;
    using zntkit::platform::FileStatus;
    const FileStatus file{.kind = FileKind::kRegular, .size = 10, .modified = 0};
    const FileStatus empty{.kind = FileKind::kRegular, .size = 0, .modified = 0};
    const FileStatus folder{.kind = FileKind::kFolder, .size = 0, .modified = 0};
    const FileStatus device{.kind = FileKind::kOther, .size = 0, .modified = 0};
    // Name in UTF-8, status, why there is none, readable.
    const struct {
        PathFacts facts;
        std::optional<std::string> reason;
    } cases[] = {
        {{true, file, 0, true}, std::nullopt},
        {{true, file, 0, false}, "it is not readable"},
        {{true, empty, 0, false}, "it is not readable"},
        {{true, empty, 0, true}, std::nullopt},
        {{true, folder, 0, false}, "it is a folder"},
        {{true, device, 0, false}, "it is not a regular file"},
        {{true, std::nullopt, ENOENT, false}, "no such file"},
        {{true, std::nullopt, EACCES, false}, std::generic_category().message(EACCES)},
        {{false, file, 0, true}, "its name is not UTF-8"},
    };
    for (const auto& [facts, reason] : cases) {
        EXPECT_EQ(DescribePathProblem(facts), reason) << reason.value_or("none");
    }
}

// A path without the extension of a known format opens the FBX file of that name with ".fbx" added, and that
// file is the one that is checked and named.
TEST_F(HostRun, ChecksAndNamesTheFileThatTheLibraryOpens) {
    const std::string fbx = zntkit::platform::ReadWholeFile(ZNT_SAMPLES_FOLDER "/sliding_crate.fbx").value();
    folder_.Write("crate.fbx", fbx);
    folder_.Write("crate.xyz.fbx", fbx);
    folder_.Write("notes.txt", "not a model\n");
    folder_.Write("empty.fbx", "");
    folder_.Write("folder.fbx/inside", "");
    folder_.Write("dir.obj/crate.fbx", fbx);
    // A data folder beside an FBX file holds the project that is read in its place.
    folder_.Write("project.fbd/Project.bin", fbx);
    folder_.Write("hollow.fbx", fbx);
    folder_.Write("hollow.fbd/Project.fbx", fbx);
    // A project file that can't be read is the one to describe, and one after it that can is read.
    folder_.Write("shelved.fbx", fbx);
    folder_.Write("shelved.fbd/Project.txt/inside", fbx);
    folder_.Write("reshelved.fbd/Project.txt/inside", fbx);
    folder_.Write("reshelved.fbd/Project.bin", fbx);
    const auto path = [&](std::string_view name) { return folder_.Path(name); };
    struct Case {
        std::string argument;
        std::string line;
        ExitStatus status;
    };
    std::vector<Case> cases = {
        {path("crate"), "", kSuccess},
        {path("crate.xyz"), "", kSuccess},
        {path("dir.obj/crate"), "", kSuccess},
        // What the reader cleans away before it adds ".fbx": the path names a folder, by whose name it opens.
        {path("crate/"), "", kSuccess},
        {path("crate.fbx/."), "", kSuccess},
        {path("dir.obj/crate/"), "", kSuccess},
        {path("notes/"), "can't load " + path("notes/") + ": " + path("notes.fbx") + ": no such file",
         kFailed},
        {path("project"), "", kSuccess},
        {path("project.fbx"), "", kSuccess},
        {path("hollow.fbx"),
         "can't load " + path("hollow.fbx") + ": " + path("hollow.fbd") +
             " holds neither Project.txt nor Project.bin",
         kFailed},
        {path("shelved.fbx"),
         "can't load " + path("shelved.fbx") + ": " + path("shelved.fbd/Project.txt") + ": it is a folder",
         kFailed},
        {path("reshelved.fbx"), "", kSuccess},
        {path("notes.txt"),
         "can't load " + path("notes.txt") + ": " + path("notes.txt.fbx") + ": no such file", kFailed},
        {path("empty"),
         "step 1 (open) failed for " + path("empty") +
             ", read as FBX, the format of any unknown extension; " + path("empty.fbx") + " is empty",
         kFailed},
        {path("folder"), "can't load " + path("folder") + ": " + path("folder.fbx") + ": it is a folder",
         kFailed},
        {path("crate.obj"), "can't load " + path("crate.obj") + ": no such file", kFailed},
        {path("\xFF"), "can't load " + path("\xFF") + ": its name is not UTF-8", kFailed},
    };
    // A data folder that can't be searched keeps any project file from being looked at, and is named itself.
    // Only the system's permissions make one, which root passes over where this thread can't give that up.
    folder_.Write("shut.fbx", fbx);
    folder_.Write("shut.fbd/Project.txt", fbx);
    const PermissionsRestored restored{path("shut.fbd")};
    std::filesystem::permissions(path("shut.fbd"), std::filesystem::perms::none);
    const HeldToPermissions held;
    errno = 0;
    if (!zntkit::platform::GetStatus(path("shut.fbd/Project.txt")) && errno == EACCES) {
        cases.push_back({path("shut.fbx"),
                         "can't load " + path("shut.fbx") + ": " + path("shut.fbd") + ": " +
                             std::generic_category().message(EACCES),
                         kFailed});
    }
    for (const auto& [argument, line, status] : cases) {
        const Output output = Run({argument});
        EXPECT_EQ(output.err, line.empty() ? "" : "znt-host: " + line + "\n") << argument;
        EXPECT_EQ(output.status, status) << argument;
    }
}

// The header extension's version counts where the file has one, rather than that of the first line.
constexpr char kAsciiExtensionOfVersion8[] =
    "; FBX 7.4.0 project file\n"
    "FBXHeaderExtension:  {\n"
    "    FBXHeaderVersion: 1003\n"
    "    FBXVersion: 8000\n"
    "}\n";

// The same after that many lines of comment, which the library reads past to the header extension.
std::string AsciiExtensionOfVersion8After(int comment_lines) {
    std::string_view extension = kAsciiExtensionOfVersion8;
    const std::size_t first_line_end = extension.find('\n') + 1;
    std::string file{extension.substr(0, first_line_end)};
    for (int line = 0; line < comment_lines; ++line) {
        file += "; Comments of the exporting artist, line " + std::to_string(line) + "\n";
    }
    return file.append(extension.substr(first_line_end));
}

// The same with one line of comment that makes it `size` bytes long, the extension's brace ending the file.
std::string AsciiExtensionOfVersion8Sized(std::size_t size) {
    std::string file = AsciiExtensionOfVersion8After(1);
    file.pop_back();
    return file.insert(file.find('\n') + 2, size - file.size(), '-');
}

// Past which the host leaves a version untold, though the library reads further.
constexpr std::size_t kMostReadForVersion = 1024 * 1024;

std::string LittleEndian(std::uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>(value >> shift & 0xFF);
    }
    return bytes;
}

// A record of the 32-bit layout that starts at `start`, with values of that many bytes.
std::string BinaryRecord(std::size_t start, std::string_view name, std::uint32_t value_count,
                         std::string_view values, std::string_view children = {}) {
    using zntkit::fbx::kRecordHeaderSize;
    const std::size_t end = start + kRecordHeaderSize + name.size() + values.size() + children.size();
    return LittleEndian(static_cast<std::uint32_t>(end)) + LittleEndian(value_count) +
           LittleEndian(static_cast<std::uint32_t>(values.size())) + static_cast<char>(name.size()) +
           std::string{name} + std::string{values} + std::string{children};
}

struct IntField {
    std::string_view name;
    std::int32_t value;
};

// A binary file of nothing but its header and, where fields are given for it, a header extension of them,
// after a field of that many raw bytes where it has any.
std::string BinaryFbxOf(std::uint32_t header_version, const std::vector<IntField>& extension,
                        std::size_t padding = 0) {
    namespace fbx = zntkit::fbx;
    const std::string end_of_level(fbx::kRecordHeaderSize, '\0');
    std::string file = std::string{fbx::kBinarySignature} + '\0' + fbx::kBinaryHeaderFiller + '\0' +
                       LittleEndian(header_version);
    if (!extension.empty()) {
        std::string children;
        if (padding != 0) {
            const std::size_t start =
                file.size() + fbx::kRecordHeaderSize + fbx::kHeaderExtensionField.size();
            children = BinaryRecord(
                start, "Padding", 1,
                fbx::kRaw + LittleEndian(static_cast<std::uint32_t>(padding)) + std::string(padding, '-'));
        }
        for (const auto& [name, number] : extension) {
            const std::size_t start =
                file.size() + fbx::kRecordHeaderSize + fbx::kHeaderExtensionField.size() + children.size();
            children +=
                BinaryRecord(start, name, 1, fbx::kInt + LittleEndian(static_cast<std::uint32_t>(number)));
        }
        file += BinaryRecord(file.size(), fbx::kHeaderExtensionField, 0, {}, children + end_of_level);
    }
    return file + end_of_level;
}

std::string BinaryFbx(std::uint32_t header_version, std::optional<std::int32_t> extension_version) {
    if (!extension_version) return BinaryFbxOf(header_version, {});
    return BinaryFbxOf(header_version, {{zntkit::fbx::kVersionField, *extension_version}});
}

// The library takes a file to be binary by its signature in any letter case and the zero byte after it.
std::string WithSignature(std::string file, bool lower_case, char after) {
    const std::size_t size = zntkit::fbx::kBinarySignature.size();
    if (lower_case)
        std::transform(file.begin(), file.begin() + size, file.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    file[size] = after;
    return file;
}

// The reader follows the extension, so a renamed file fails in the wrong one; and what the start of the file
// shows is all the host can say of why FBX didn't open it. That is said of the file that was read, named
// where it isn't the path given.
TEST_F(HostRun, NamesTheFailedStepTheFormatThatTheExtensionChoseAndWhatTheFileIs) {
    const std::string zip{"PK\3\4\24\0\0\0", 8};
    const std::string text = "not a model\n";
    const std::string unknown = "read as FBX, the format of any unknown extension";
    const std::string unread = "which the library doesn't read";
    const std::string extension_8 = BinaryFbx(7400, 8000);
    // Beside the files that are read in their place, which mustn't be the ones described.
    folder_.Write("binary", zip);
    folder_.Write("binary.fbx", text);
    folder_.Write("project.fbx", zip);
    folder_.Write("folder/inside", zip);
    const auto path = [&](std::string_view name) { return folder_.Path(name); };
    const struct {
        std::string file;
        std::string argument;
        std::string content;
        std::string step;
        std::string reason;
    } cases[] = {
        {"text.fbx", "text.fbx", text, "step 1 (open)",
         "read as FBX; it is text that doesn't read as FBX ascii"},
        {"text.txt.fbx", "text.txt", text, "step 1 (open)",
         unknown + "; " + path("text.txt.fbx") + " is text that doesn't read as FBX ascii"},
        {"no_extension.fbx", "no_extension", "; FBX 8.0.0 project file\n", "step 1 (open)",
         unknown + "; " + path("no_extension.fbx") + " is FBX of version 8.0.0, " + unread},
        {"extension.fbx", "extension.fbx", kAsciiExtensionOfVersion8, "step 1 (open)",
         "read as FBX; it is FBX of version 8.0.0, " + unread},
        {"late_extension.fbx", "late_extension.fbx", AsciiExtensionOfVersion8After(120), "step 1 (open)",
         "read as FBX; it is FBX of version 8.0.0, " + unread},
        {"later_extension.fbx", "later_extension.fbx", AsciiExtensionOfVersion8After(1000), "step 1 (open)",
         "read as FBX; it is FBX of version 8.0.0, " + unread},
        {"mebibyte.fbx", "mebibyte.fbx", AsciiExtensionOfVersion8Sized(kMostReadForVersion), "step 1 (open)",
         "read as FBX; it is FBX of version 8.0.0, " + unread},
        {"past_mebibyte.fbx", "past_mebibyte.fbx", AsciiExtensionOfVersion8Sized(kMostReadForVersion + 1),
         "step 1 (open)", "read as FBX; it begins as FBX ascii, but the library doesn't read it"},
        {"binary_8.fbx", "binary_8.fbx", BinaryFbx(8000, std::nullopt), "step 1 (open)",
         "read as FBX; it is FBX of version 8.0.0, " + unread},
        {"extension_8.fbx", "extension_8.fbx", BinaryFbx(7400, 8100), "step 1 (open)",
         "read as FBX; it is FBX of version 8.1.0, " + unread},
        {"late_extension_8.fbx", "late_extension_8.fbx",
         BinaryFbxOf(7400, {{zntkit::fbx::kVersionField, 8000}}, kMostReadForVersion), "step 1 (open)",
         "read as FBX; it begins as FBX binary, but the library doesn't read it"},
        {"empty.fbx", "empty.fbx", "", "step 1 (open)", "read as FBX; it is empty"},
        {"empty.3ds", "empty.3ds", "", "step 2 (import)", "read as 3D Studio; it is empty"},
        // The library refuses these for another reason than their version, or reads that as another.
        {"cut_short.fbx", "cut_short.fbx", extension_8.substr(0, extension_8.size() - 20), "step 1 (open)",
         "read as FBX"},
        {"enciphered_8.fbx", "enciphered_8.fbx",
         BinaryFbxOf(7400, {{zntkit::fbx::kVersionField, 8000}, {"EncryptionType", 2}}), "step 1 (open)",
         "read as FBX"},
        {"unsigned_8.fbx", "unsigned_8.fbx", WithSignature(BinaryFbx(8000, std::nullopt), false, ' '),
         "step 1 (open)", "read as FBX; it is binary, but doesn't begin with the FBX signature"},
        {"lower_case_8.fbx", "lower_case_8.fbx", WithSignature(BinaryFbx(8000, std::nullopt), true, '\0'),
         "step 1 (open)", "read as FBX; it is FBX of version 8.0.0, " + unread},
        {"long_line_8.fbx", "long_line_8.fbx", "; FBX 8.0.0 project" + std::string(60, ' ') + "file\n",
         "step 1 (open)", "read as FBX; it is text that doesn't read as FBX ascii"},
        // A version in a form that the library reads otherwise is not told, though the file is FBX.
        {"quoted_8.fbx", "quoted_8.fbx",
         "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n    FBXVersion: \"8000\"\n}\n", "step 1 (open)",
         "read as FBX; it begins as FBX ascii, but the library doesn't read it"},
        {"huge_8.fbx", "huge_8.fbx", "; FBX 9223372036854775807.0.0 project file\n", "step 1 (open)",
         "read as FBX; it is FBX of version 2147483.6.47, " + unread},
        {"binary.fbx", "binary", text, "step 1 (open)",
         unknown + "; " + path("binary.fbx") + " is text that doesn't read as FBX ascii"},
        {"project.fbd/Project.txt", "project.fbx", text, "step 1 (open)",
         "read as FBX; " + path("project.fbd/Project.txt") + " is text that doesn't read as FBX ascii"},
        {"folder.fbx", "folder/", text, "step 1 (open)",
         unknown + "; " + path("folder.fbx") + " is text that doesn't read as FBX ascii"},
        {"mesh.DAE", "mesh.DAE", text, "step 2 (import)", "read as Collada"},
        {"obj_renamed.3ds", "obj_renamed.3ds", kTriangle, "step 2 (import)", "read as 3D Studio"},
        {"zip.fbx", "zip.fbx", zip, "step 1 (open)",
         "read as FBX; it is binary, but doesn't begin with the FBX signature"},
        {"zip.bin.fbx", "zip.bin", zip, "step 1 (open)",
         unknown + "; " + path("zip.bin.fbx") + " is binary, but doesn't begin with the FBX signature"},
    };
    for (const auto& [file, argument, content, step, reason] : cases) {
        folder_.Write(file, content);
        const Output output = Run({path(argument)});
        EXPECT_EQ(output.err, "znt-host: " + step + " failed for " + path(argument) + ", " + reason + "\n");
        EXPECT_EQ(output.status, kFailed) << argument;
    }
}

// Each loads, yet gives less than the command asked for.
TEST_F(HostRun, SaysWhatASuccessLacks) {
    const std::string empty_scene = folder_.Write("comment.obj", "# nothing here\n");
    const std::string empty_file = folder_.Write("empty.obj", "");
    const std::string triangle = folder_.Write("triangle.obj", kTriangle);
    const std::string blocked = folder_.Write("blocked.obj", kTriangle);
    // A folder where the cache file would go keeps it from being written.
    folder_.Write("blocked.cache/inside", "");
    const struct {
        std::vector<std::string> arguments;
        std::string line;
        ExitStatus status;
    } cases[] = {
        {{empty_scene}, "the frame of " + empty_scene + " holds no mesh, light or camera", kSuccess},
        {{empty_file}, "the frame of " + empty_file + " holds no mesh, light or camera", kSuccess},
        {{triangle, "--write-cache"}, "", kSuccess},
        {{blocked, "--write-cache"},
         "--write-cache left no cache file " + folder_.Path("blocked.cache"),
         kFailed},
        {{triangle, "--read-cache", "--time", "500"},
         "no frame of " + triangle +
             " at 500 ms: a frame read from the cache serves only its stored time, --time 0",
         kFailed},
        {{triangle, "--read-cache"}, "", kSuccess},
    };
    for (const auto& [arguments, line, status] : cases) {
        const Output output = Run(arguments);
        EXPECT_EQ(output.err, line.empty() ? "" : "znt-host: " + line + "\n") << arguments.back();
        EXPECT_EQ(output.status, status) << arguments.back();
    }
    EXPECT_TRUE(folder_.Has("triangle.cache"));
    EXPECT_THAT(Run({triangle}).out, HasSubstr("Triangles: 1\n"));
}

TEST_F(HostRun, TakesTheCommandLineAsPeopleTypeIt) {
    const std::string triangle = folder_.Write("triangle.obj", kTriangle);
    const struct {
        std::vector<std::string> arguments;
        std::string out_start;
        std::string err;
        ExitStatus status;
    } cases[] = {
        {{"-h"}, "Usage: znt-host", "", kSuccess},
        {{"--version"}, GetVersion(), "", kSuccess},
        {{"--time=500", triangle, "--json"}, "{\"duration\":", "", kSuccess},
        {{"--", "-dash.obj"}, "", "znt-host: can't load -dash.obj: no such file\n", kFailed},
        {{"-dash.obj"}, "", "znt-host: unknown option -dash.obj (see --help)\n", kWrongUsage},
    };
    for (const auto& [arguments, out_start, err, status] : cases) {
        const Output output = Run(arguments);
        EXPECT_THAT(output.out, StartsWith(out_start)) << arguments.front();
        EXPECT_EQ(output.err, err);
        EXPECT_EQ(output.status, status);
    }
}

// On a terminal each step shows, and the line is gone once the load ends; elsewhere nothing shows.
TEST_F(HostRun, ShowsProgressOnlyOnATerminalAndClearsIt) {
    const std::string triangle = folder_.Write("triangle.obj", kTriangle);
    const std::string shown = Run({triangle}, /*terminal=*/true).err;
    for (const char* step : {"step 1 (open)", "step 2 (import)", "step 3 (prepare)", "step 4 (build)"}) {
        EXPECT_THAT(shown, HasSubstr(std::string{"\rznt-host: "} + step + ", "));
    }
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    const std::size_t last_line = shown.find_last_of('\r', shown.size() - 2);
    EXPECT_THAT(shown.substr(last_line + 1), testing::MatchesRegex(" +\r"));
    EXPECT_EQ(Run({triangle}).err, "");
}

// A library that isn't there and one that the system refuses need different remedies.
TEST(Plugin, TellsAMissingLibraryFromOneThatWontLoad) {
    const zntkit::test::TempFolder folder;
    const std::string missing = folder.Path("ZNT_3DLoaderFBX.so");
    EXPECT_EQ(Plugin{missing}.GetProblem(), "the library " + missing + " is not there");

    const std::string text = folder.Write("text.so", "not a library");
    const Plugin refused{text};
    EXPECT_FALSE(refused);
    EXPECT_THAT(refused.GetProblem(), StartsWith("the library " + text + " can't be loaded: "));
    EXPECT_GT(refused.GetProblem().size(), ("the library " + text + " can't be loaded: ").size());

    EXPECT_EQ(Plugin{}.GetProblem(), "");
}

}  // namespace
}  // namespace znthost
