#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/file_details.h"
#include "platform/file_name_key.h"
#include "platform/file_system.h"
#include "platform/model_file.h"
#include "platform/system.h"
#include "platform/unicode.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include "platform/posix/open_file.h"
#endif

namespace zntkit::platform {
namespace {

// The hash key of a process comes from here, and falls back on weaker sources where this fails. A size that
// no word of the source divides shows that the last bytes are filled too.
TEST(System, FillRandomFillsEveryByteFromTheSystemsSource) {
    std::set<std::array<unsigned char, 37>> draws;
    unsigned char last_bytes = 0;
    for (int draw = 0; draw < 8; ++draw) {
        std::array<unsigned char, 37> bytes{};
        ASSERT_TRUE(FillRandom(bytes.data(), bytes.size()));
        last_bytes |= bytes.back();
        draws.insert(bytes);
    }
    EXPECT_EQ(draws.size(), 8u);
    EXPECT_NE(last_bytes, 0);
}

TEST(Unicode, ConvertsEveryLengthOfSequenceBothWays) {
    EXPECT_EQ(ToUtf16("aé€😀"), u"aé€😀");
    EXPECT_EQ(ToUtf8(u"aé€😀"), "aé€😀");
}

TEST(Unicode, ReplacesWhatIsMalformed) {
    // A stray continuation, a cut sequence, an overlong "/", a surrogate, a code point beyond the last.
    for (const char* text : {"\x80z", "\xE2\x82z", "\xC0\xAFz", "\xED\xA0\x80z", "\xF4\x90\x80\x80z"}) {
        EXPECT_EQ(ToUtf16(text), u"\uFFFDz");
    }
    EXPECT_EQ(ToUtf8(std::u16string{0xD800, u'z', 0xDC00}), "\uFFFDz\uFFFD");
}

// Every size of buffer takes the start of the whole conversion, cut wherever it ends, and nothing past it.
template <class Char, class Source>
void ExpectEveryCut(Source text, std::size_t (*convert)(Source, std::span<Char>),
                    const std::basic_string<Char>& whole) {
    constexpr Char kUnwritten = '#';
    for (std::size_t size = 0; size <= whole.size() + 1; ++size) {
        std::basic_string<Char> buffer(size, kUnwritten);
        const std::size_t count = convert(text, buffer);
        EXPECT_EQ(buffer.substr(0, count), whole.substr(0, size)) << size;
        EXPECT_EQ(buffer.substr(count), std::basic_string<Char>(size - count, kUnwritten)) << size;
    }
}

TEST(Unicode, FillsABufferWithTheStartOfTheConversionAndNoMore) {
    for (const std::string_view text : {"a\xF0\x9F\x98\x80z", "\xE2\x82z\xE2\x82\xAC", ""}) {
        ExpectEveryCut<char16_t, std::string_view>(text, &ToUtf16, ToUtf16(text));
    }
    const std::u16string lone_halves{0xD800, u'z', 0xDC00};
    for (const std::u16string_view text : {std::u16string_view(u"a\U0001F600z\u20AC"),
                                           std::u16string_view(lone_halves), std::u16string_view()}) {
        ExpectEveryCut<char, std::u16string_view>(text, &ToUtf8, ToUtf8(text));
    }
}

TEST(ModelFile, TheFileNamesExtensionChoosesTheFormatAndAnyOtherOpensAsFbx) {
    constexpr auto kFbx = ModelFormat::kFbx;
    const struct {
        std::string_view path;
        ModelFormat format;
        bool by_extension;
        std::string_view opened;
    } cases[] = {
        {"crate.fbx", kFbx, true, "crate.fbx"},
        {"models/crate.FBX", kFbx, true, "models/crate.FBX"},
        {"crate.3DS", ModelFormat::k3ds, true, "crate.3DS"},
        {"a.b.Obj", ModelFormat::kObj, true, "a.b.Obj"},
        {"C:\\scenes\\x.dae", ModelFormat::kCollada, true, "C:\\scenes\\x.dae"},
        {".obj", ModelFormat::kObj, true, ".obj"},
        {"crate", kFbx, false, "crate.fbx"},
        {"crate.xyz", kFbx, false, "crate.xyz.fbx"},
        {"crate.", kFbx, false, "crate..fbx"},
        {"crate.fbx.bak", kFbx, false, "crate.fbx.bak.fbx"},
        // A dot in a folder's name is no extension, with either separator.
        {"dir.obj/crate", kFbx, false, "dir.obj/crate.fbx"},
        {"dir.3ds\\crate", kFbx, false, "dir.3ds\\crate.fbx"},
        // A path that ends in a folder opens by that folder's name, which may carry ".fbx" already.
        {"crate/", kFbx, false, "crate.fbx"},
        {"models\\crate\\.", kFbx, false, "models\\crate.fbx"},
        {"/models/crate//./", kFbx, false, "/models/crate.fbx"},
        {"crate.fbx/", kFbx, false, "crate.fbx"},
        {"crate.FBX/.", kFbx, false, "crate.FBX"},
        {"crate.obj/", kFbx, false, "crate.obj.fbx"},
        {"a/b/c/..", kFbx, false, "a/b.fbx"},
        {"a/b/../c/..", kFbx, false, "a.fbx"},
        {"", kFbx, false, ""},
    };
    for (const auto& [path, format, by_extension, opened] : cases) {
        const ModelFile model = FindModelFile(path);
        EXPECT_EQ(model.format, format) << path;
        EXPECT_EQ(model.by_extension, by_extension) << path;
        EXPECT_EQ(model.path, opened) << path;
    }
    // One that climbs out of its own components comes to the current folder.
    for (const std::string_view path : {".", "crate/..", "./"})
        EXPECT_EQ(FindModelFile(path).path, CurrentFolder() + ".fbx") << path;
}

TEST(FileSystem, OpenModesKeepOrDropTheContent) {
    const test::TempFolder folder;
    const std::string path = folder.Write("модель/é.bin", "one\n");
    const auto put = [&](const char* mode, const char* text) {
        File file = OpenFile(path, mode);
        return file && std::fputs(text, file.get()) >= 0 && CloseChecked(std::move(file));
    };

    EXPECT_TRUE(put("ab", "two\n"));
    EXPECT_TRUE(put("r+b", "O"));
    EXPECT_FALSE(put("wbx", "lost"));
    EXPECT_EQ(ReadWholeFile(folder.Path() + "\\модель/é.bin"), "One\ntwo\n");
    EXPECT_TRUE(put("wb", "3"));
    EXPECT_EQ(GetStatus(path)->size, 1u);
}

TEST(FileSystem, WritesAWholeFileOverWhatWasThere) {
    const test::TempFolder folder;
    const std::string path = folder.Write("модель/é.bin", "a longer content");
    EXPECT_TRUE(WriteWholeFile(path, std::string_view("two\0lines\n", 10)));
    EXPECT_EQ(ReadWholeFile(path), std::string("two\0lines\n", 10));
    EXPECT_FALSE(WriteWholeFile(folder.Path(), "into a folder"));
}

TEST(FileSystem, OpensRegularFilesOnly) {
    const test::TempFolder folder;
    EXPECT_FALSE(OpenFile(folder.Path(), "rb"));
    EXPECT_FALSE(OpenFile(LeadingSeparatorIsRoot() ? "/dev/zero" : "NUL", "rb"));
}

#ifndef _WIN32
// Counts the opens of one end of a FIFO from the other: a thread opens the other end again and again, and
// each of its opens waits until someone opens the watched end.
class FifoWatch {
public:
    // O_WRONLY counts opens for reading, O_RDONLY opens for writing.
    FifoWatch(std::string path, int other_end) : path_{std::move(path)} {
        EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
        watcher_ = std::thread{[this, other_end] {
            for (;;) {
                const int end = open(path_.c_str(), other_end | O_CLOEXEC);
                if (end >= 0) close(end);
                if (stopping_) return;
                opens_ += end >= 0;
            }
        }};
    }

    ~FifoWatch() {
        if (watcher_.joinable()) Stop();
    }

    // An open for both reading and writing waits for nobody, and releases the watcher at either end.
    int Stop() {
        stopping_ = true;
        const int release = open(path_.c_str(), O_RDWR | O_CLOEXEC);
        watcher_.join();
        if (release >= 0) close(release);
        return opens_;
    }

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::thread watcher_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> opens_{0};
};

// Another user of the folder may put anything at a name at any moment: a FIFO, whose open waits or makes its
// other end go on, a link to a device, whose open may act on it, or nothing. Whatever the name led to when it
// was looked at, only a regular file is ever opened, in every mode.
TEST(FileSystem, OpensNoFifoOrDevicePutAtTheNameWhileItOpens) {
    const test::TempFolder folder;
    const std::string name = folder.Path("model");
    const std::string staged = folder.Path("staged");
    const std::string plain = folder.Write("plain", "x");
    FifoWatch readers{folder.Path("read fifo"), O_WRONLY};
    FifoWatch writers{folder.Path("write fifo"), O_RDONLY};
    std::atomic<bool> racing{true};
    std::thread racer{[&] {
        for (int turn = 0; racing; ++turn) {
            switch (turn % 5) {
                case 0: link(plain.c_str(), staged.c_str()); break;
                case 1: link(readers.Path().c_str(), staged.c_str()); break;
                case 2: link(writers.Path().c_str(), staged.c_str()); break;
                case 3: symlink("/dev/null", staged.c_str()); break;
                case 4: unlink(name.c_str()); continue;
            }
            rename(staged.c_str(), name.c_str());
        }
    }};

    constexpr int kRounds = 4'000;
    int opened = 0;
    int not_regular = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const char* mode : {"rb", "r+b", "ab", "wb", "w+b", "wbx"}) {
            const File file = OpenFile(name, mode);
            struct stat status {};
            opened += file != nullptr;
            not_regular += file && (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode));
        }
    }
    racing = false;
    racer.join();
    EXPECT_GT(opened, 0);
    EXPECT_EQ(not_regular, 0);
    EXPECT_EQ(readers.Stop(), 0) << "a FIFO was opened for reading";
    EXPECT_EQ(writers.Stop(), 0) << "a FIFO was opened for writing";
}

// As fopen, a create through a link to nothing makes the file that the link points to, each link read from
// its own folder, unless the file must be new or links are not to be followed; a loop of links ends.
TEST(FileSystem, CreateMakesTheFileThatALinkToNothingPointsTo) {
    const test::TempFolder folder;
    ASSERT_TRUE(MakeFolder(folder.Path("a")) && MakeFolder(folder.Path("b")));
    ASSERT_EQ(symlink("../b/first", folder.Path("a/link").c_str()), 0);
    ASSERT_EQ(symlink("second", folder.Path("b/first").c_str()), 0);
    ASSERT_EQ(symlink("loop", folder.Path("loop").c_str()), 0);

    EXPECT_FALSE(OpenFile(folder.Path("a/link"), "wbx"));
    EXPECT_FALSE(OpenFile(folder.Path("a/link"), "ab", Links::kDoNotFollow));
    EXPECT_FALSE(OpenFile(folder.Path("a/link"), "r+b"));
    EXPECT_FALSE(folder.Has("b/second"));
    File file = OpenFile(folder.Path("a/link"), "ab");
    ASSERT_TRUE(file);
    ASSERT_GE(std::fputs("made", file.get()), 0);
    ASSERT_TRUE(CloseChecked(std::move(file)));
    EXPECT_EQ(folder.Read("b/second"), "made");

    EXPECT_FALSE(OpenFile(folder.Path("loop"), "wb"));
    EXPECT_EQ(errno, ELOOP);
}

bool IsFileAt(std::FILE* file, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fileno(file), &opened) == 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// Runs the work in a thread that keeps descriptors of its own, having closed its copy of `held`, which the
// process's first thread still holds: being the lowest free number, it is the next that the thread opens.
template <class Work>
void InThreadThatFreedItsCopy(int held, Work work) {
    std::thread thread{[&] {
        ASSERT_EQ(unshare(CLONE_FILES), 0);
        ASSERT_EQ(close(held), 0);
        work();
    }};
    thread.join();
}

// A thread may keep descriptors of its own, while the process's first thread holds others under the same
// numbers: the file opened is the one that the thread looked at, and none of the first thread's files is
// handed out or emptied.
TEST(FileSystem, OpensTheFileLookedAtInAThreadWithDescriptorsOfItsOwn) {
    const test::TempFolder folder;
    const std::string model = folder.Write("model", "model");
    const std::string other = folder.Write("other", "other");
    // The lowest free number, which the thread's look takes once the thread has let it go in its own table.
    const int held = open(other.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    bool opened_model = false;
    InThreadThatFreedItsCopy(held, [&] {
        const File file = OpenFile(model, "wb");
        opened_model = file && IsFileAt(file.get(), model);
    });
    close(held);
    EXPECT_TRUE(opened_model);
    EXPECT_EQ(folder.Read("other"), "other");
    EXPECT_EQ(folder.Read("model"), "");
}

// A thread that keeps descriptors of its own finds its own open file where it lies, and not the one that the
// process's first thread holds under the same number.
TEST(FileSystem, OpenFileIsFoundInAThreadWithDescriptorsOfItsOwn) {
    const test::TempFolder folder;
    const std::string other = folder.Write("other", "other");
    const std::string model = folder.Write("model", "model");
    const int held = open(other.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    bool own_number = false;
    std::optional<std::string> found;
    InThreadThatFreedItsCopy(held, [&] {
        const File file{fdopen(open(model.c_str(), O_RDONLY | O_CLOEXEC), "rb")};
        if (!file) return;
        own_number = fileno(file.get()) == held;
        found = GetOpenFilePath(file.get());
    });
    close(held);
    EXPECT_TRUE(own_number);
    EXPECT_EQ(found, GetFinalPath(model));
}

bool Puts(File file, const char* text) {
    return file && std::fputs(text, file.get()) >= 0 && CloseChecked(std::move(file));
}

// Where the system has no folder of a thread's descriptors, the name is opened again, and kept only where it
// is the regular file that was looked at: in every mode, and without waiting for a FIFO's other end.
TEST(FileSystem, OpensRegularFilesOnlyWithoutProc) {
    const test::TempFolder folder;
    const std::string none = folder.Path("no-descriptors") + "/";
    const std::string model = folder.Write("model", "model");
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(Puts(OpenFileThrough(none, model, "r+b"), "M"));
    EXPECT_TRUE(Puts(OpenFileThrough(none, model, "ab"), "+"));
    EXPECT_EQ(ReadWholeFile(model), "Model+");
    EXPECT_TRUE(Puts(OpenFileThrough(none, model, "wb"), "new"));
    EXPECT_EQ(folder.Read("model"), "new");
    for (const char* mode : {"rb", "r+b", "wb", "ab"}) {
        EXPECT_FALSE(OpenFileThrough(none, fifo, mode)) << mode;
    }
}
#endif

#ifdef _WIN32
std::wstring Wide(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

// Merely opening some devices acts on them, and the server of a named pipe sees whoever opens it as a client:
// a path that Windows takes for a device opens nothing, in any of the spellings that the system takes, even
// where the system here holds a file of that name.
TEST(FileSystem, OpensNothingThatWindowsTakesForADevice) {
    const test::TempFolder folder;
    const std::string pipe = "znt-unreached-" + std::to_string(GetCurrentProcessId());
    const std::wstring pipe_path = L"\\\\.\\pipe\\" + std::wstring(pipe.begin(), pipe.end());
    const HANDLE server = CreateNamedPipeW(pipe_path.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                           PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    OVERLAPPED connection{};
    connection.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_FALSE(ConnectNamedPipe(server, &connection));
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
    // Windows 10 and 11 take LPT¹ for a printer port, but a system that doesn't may hold a file of that name:
    // one renamed to it, since a rename opens no device where the system does take it for one.
    const std::string port = folder.Path("LPT\xC2\xB9.png");
    MoveFileExW(Wide(folder.Write("port", "x")).c_str(), Wide(port).c_str(), 0);

    const std::string paths[] = {
        "COM1",
        "NUL",
        "CONIN$",
        "CONOUT$",
        R"(\\.\pipe\)" + pipe,
        port,
        "nul.txt",
        "Con .png",
        "coM1:",
        "NUL. .",
        "aux:stream",
        "C:prn",
        folder.Path("nul"),
        folder.Path("com1.tar.gz"),
        folder.Path("lpt\xC2\xB2"),
        R"(\\?\CONOUT$)",
        R"(\\.\COM1)",
        R"(\\?\pipe\)" + pipe,
        "//./pipe/" + pipe,
        R"(\??\pipe\)" + pipe,
        R"(\\?\UNC\localhost\pipe\)" + pipe,
        R"(\\localhost\PIPE\)" + pipe,
        R"(\\.\GLOBALROOT\Device\Null)",
        R"(\\.\C:)",
        R"(\\.\C:\..\pipe\)" + pipe,
        "//./c:/x/../../pipe/" + pipe,
        R"(\\?/C:\..\pipe\)" + pipe,
        R"(\\?\C:\..\pipe\)" + pipe,
        R"(\\?\C:\windows\..\..\pipe\)" + pipe,
        R"(\\.\UNC\localhost\share\..\..\..\pipe\)" + pipe,
        std::string("NUL\0.png", 8),
        folder.Path("nul") + std::string("\0x", 2),
    };
    for (const std::string& path : paths) {
        EXPECT_FALSE(OpenFile(path, "rb")) << path;
        EXPECT_FALSE(GetStatus(path)) << path;
        EXPECT_FALSE(GetStatus(path, Links::kDoNotFollow)) << path;
        EXPECT_FALSE(GetIdentity(path)) << path;
        EXPECT_FALSE(GetDetails(path).exists) << path;
        EXPECT_FALSE(GetAccountName(path, Account::kOwner)) << path;
    }
    EXPECT_FALSE(OpenFile(folder.Path("com2.png"), "wbx"));
    EXPECT_FALSE(OpenFile(folder.Path("lpt\xC2\xB3"), "wbx"));
    EXPECT_EQ(ListFolder(folder.Path())->size(), 1u);

    DWORD transferred = 0;
    EXPECT_FALSE(GetOverlappedResult(server, &connection, &transferred, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_INCOMPLETE)) << "a client reached the pipe";
    CancelIo(server);
    CloseHandle(connection.hEvent);
    CloseHandle(server);
}

// Files whose names only begin as a device's, and the long forms of a drive's paths in every spelling that
// the system takes, open as any other.
TEST(FileSystem, OpensFilesThatOnlyLookLikeDevices) {
    const test::TempFolder folder;
    for (const char* name :
         {"COM10.png", "console.png", "LPT.png", "nul1", "pipe", "CONIN$1", "com\xC2\xB9\xC2\xB9"}) {
        const std::string path = folder.Write(name, "x");
        EXPECT_TRUE(OpenFile(path, "rb")) << name;
        EXPECT_TRUE(GetIdentity(R"(\\?\)" + path)) << name;
        for (const char* prefix : {"", R"(\\?\)", R"(\\.\)", "//?/", R"(\\?/)"}) {
            EXPECT_EQ(GetDetails(prefix + path).size, 1u) << prefix << name;
            EXPECT_TRUE(GetAccountName(prefix + path, Account::kOwner)) << prefix << name;
        }
    }
    EXPECT_TRUE(IsFolder(R"(\\.\)" + folder.Path()));
}
#endif

// Two spellings have one key exactly when the file system opens the file of the one by the other.
TEST(FileSystem, NameKeysAreEqualExactlyWhereTheSystemTakesTheNamesForOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"tex.png", "tex.png"},
        {"tex.png", "tex.jpg"},
        {"tex.png", "TEX.PNG"},
        {"\xC3\xA9t\xC3\xA9.png", "\xC3\x89T\xC3\x89.png"},                // été, ÉTÉ
        {"\xD0\xB4\xD0\xBE\xD0\xBC.png", "\xD0\x94\xD0\x9E\xD0\x9C.png"},  // дом, ДОМ
        {"\xC3\xA9t\xC3\xA9.png", "ete.png"},
        {"tex.png", "tex.png."},
        {"tex.png", "tex.png . ."},
        {"maps/tex.png", "maps./tex.png"},
        {"maps/tex.png", "MAPS\\tex.png"},
        {"maps/tex.png", "maps\\tex.png"},
    };
    for (const auto& [written, other] : cases) {
        SCOPED_TRACE(std::string(written) + " and " + other);
        const test::TempFolder folder;
        const std::string path = folder.Write(written, "x");
        const bool one_file = IsSameFile(path, folder.Path(other));
        EXPECT_EQ(FileNameKey(folder.Path(written)) == FileNameKey(folder.Path(other)), one_file);
        EXPECT_EQ(FileNameKey(written) == FileNameKey(other), one_file);
    }
}

// A file made under a spelling is listed under the name that it gives.
TEST(FileSystem, StoredNameIsTheNameThatTheFolderLists) {
    for (const char* written : {"tex.png", "tex.png.", "TeX.png . .", ".tex", "..tex. .png"}) {
        SCOPED_TRACE(written);
        const test::TempFolder folder;
        folder.Write(written, "x");
        const auto listed = ListFolder(folder.Path());
        ASSERT_TRUE(listed && listed->size() == 1);
        EXPECT_EQ(StoredFileName(written), listed->front().name);
    }
}

TEST(FileSystem, RenamesListsAndRemoves) {
    const test::TempFolder folder;
    const std::string kept = folder.Write("a/kept", "old");
    ASSERT_TRUE(Rename(folder.Write("a/b/new", "new"), kept));
    EXPECT_EQ(folder.Read("a/kept"), "new");
    EXPECT_TRUE(IsSameFile(kept, folder.Path("a/b/../kept")));
    EXPECT_FALSE(IsSameFile(kept, folder.Write("a/b/other", "new")));
    ASSERT_TRUE(SetModifiedTime(kept, 1'000'000'000));
    EXPECT_EQ(GetStatus(kept)->modified, 1'000'000'000);
    EXPECT_EQ(ListFolder(folder.Path("a"))->size(), 2u);

    EXPECT_FALSE(RemoveTree(""));
    EXPECT_TRUE(RemoveTree(folder.Path("a")));
    EXPECT_TRUE(ListFolder(folder.Path())->empty());
}

// A time set on an open file goes to that file, even where its name has since been given to another, and
// stays when what was written before it reaches the file at the close.
TEST(FileSystem, TimeSetOnAnOpenFileGoesToThatFile) {
    const test::TempFolder folder;
    const std::string name = folder.Path("copy");
    File file = OpenFile(name, "wbx");
    ASSERT_TRUE(file);
    ASSERT_TRUE(Rename(name, folder.Path("moved")));
    const std::string user = folder.Write("copy", "user");
    ASSERT_TRUE(SetModifiedTime(user, 1'000'000'000));
    ASSERT_GE(std::fputs("data", file.get()), 0);
    ASSERT_TRUE(SetModifiedTime(file.get(), 1'000'000));
    ASSERT_TRUE(CloseChecked(std::move(file)));
    EXPECT_EQ(GetStatus(folder.Path("moved"))->modified, 1'000'000);
    EXPECT_EQ(folder.Read("moved"), "data");
    EXPECT_EQ(GetStatus(user)->modified, 1'000'000'000);
}

// An open file is told by its handle, even where its name has since been given to another, with each name
// that leads to it; once closed, it is told as its name then tells it, whatever the close still set.
TEST(FileSystem, OpenFileIsToldByItsHandleWhateverItsNameLeadsTo) {
    const test::TempFolder folder;
    const std::string name = folder.Path("copy");
    const std::string moved = folder.Path("moved");
    File file = OpenFile(name, "wbx");
    ASSERT_TRUE(file);
    ASSERT_GE(std::fputs("data", file.get()), 0);
    ASSERT_EQ(std::fflush(file.get()), 0);
    ASSERT_TRUE(Rename(name, moved));
    const std::string other = folder.Write("copy", "other bytes");
    const std::optional<OpenFileStatus> open = GetOpenFileStatus(file.get());
    ASSERT_TRUE(open);
    EXPECT_EQ(open->status, GetStatus(moved));
    EXPECT_EQ(open->identity, GetIdentity(moved));
    EXPECT_NE(open->identity, GetIdentity(other));
    EXPECT_EQ(open->names, 1u);
    std::error_code unsupported;
    std::filesystem::create_hard_link(moved, folder.Path("second"), unsupported);
    if (!unsupported) {
        EXPECT_EQ(GetOpenFileStatus(file.get())->names, 2u);
    }

    ASSERT_GE(std::fputs(" and more", file.get()), 0);
    const std::optional<OpenFileStatus> closed = CloseAndGetStatus(std::move(file));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, GetStatus(moved));
    EXPECT_EQ(closed->status.size, 13u);
    EXPECT_EQ(closed->identity, GetIdentity(moved));
    EXPECT_EQ(GetStatus(other)->size, 11u);
}

// A file, and a file open, are found where they lie, reached through no link: at the place that a path to
// them through no link gives; an open file that has lost its last name, at none.
TEST(FileSystem, FileIsFoundWhereItLiesThroughNoLink) {
    const test::TempFolder folder;
    ASSERT_TRUE(MakeFolder(folder.Path("real")));
    const std::optional<std::string> real = GetFinalPath(folder.Path("real"));
    ASSERT_TRUE(real);
    const std::string place = *real + PathSeparator() + "copy";
    std::error_code unsupported;
    std::filesystem::create_directory_symlink(folder.Path("real"), folder.Path("linked"), unsupported);
    const std::string path = folder.Path(unsupported ? "real/copy" : "linked/copy");
    File file = OpenFile(path, "wbx");
    ASSERT_TRUE(file);
    EXPECT_EQ(GetFinalPath(path), place);
    EXPECT_EQ(GetOpenFilePath(file.get()), place);
    if (!unsupported) {
        EXPECT_EQ(GetFinalPath(folder.Path("linked")), real);
    }
    if (!LeadingSeparatorIsRoot()) return;  // a file open here keeps its name until it is closed
    ASSERT_TRUE(RemoveFile(path));
    EXPECT_EQ(GetOpenFilePath(file.get()), "");
}

}  // namespace
}  // namespace zntkit::platform
