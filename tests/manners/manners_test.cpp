// The library as a guest in another's process. Each test loads it anew, and nothing else here holds it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>

extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define ZNT_HEAP_IS_COUNTED 1
#endif

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/thread_value.h"
#include "tests/support/every_format.h"
#include "tests/support/loaded_model.h"
#include "tests/support/mapped_block_ranges.h"
#include "tests/support/new_run.h"
#include "tests/support/unexported_function.h"
#include "toolkit/core/scope_exit.h"

#ifdef ZNT_HEAP_IS_COUNTED
// The address sanitizer stands in front of the C library's registration of what runs at exit, and registers
// a function of its own behind each one, for the whole process. The C library takes back only the entries at
// the end of its list, so the entries of the library's statics, freed as it unloads, stayed behind the
// sanitizer's for good: 64 bytes for each static on every load, which no process without the sanitizer keeps.
// So this host hands every registration to the C library itself; the sanitizer's checks of the order of
// initialization, which its function ends, are off.
extern "C" [[gnu::visibility("default")]] int __cxa_atexit(void (*function)(void*), void* argument,
                                                           void* library) {
    using Register = int(void (*)(void*), void*, void*);
    // The first registrations come while the sanitizer starts, before a library could be opened by name.
    static Register* const next =
        reinterpret_cast<Register*>(dlvsym(RTLD_NEXT, "__cxa_atexit", "GLIBC_2.2.5"));
    if (!next) __builtin_trap();
    return next(function, argument, library);
}
#endif

namespace zntkit::test {
namespace {

using znthost::Plugin;

bool IsLibraryLoaded() {
    return platform::SharedLibrary::IsLoaded(Plugin::GetPath());
}

class Manners : public testing::Test {
protected:
    std::vector<std::string> PlayEveryFormat(const Plugin& library) const {
        std::vector<std::string> frames;
        for (const ModelFiles& model : models) {
            frames.push_back(LoadedModel{model.WriteTo(folder), {}, library}.Json(kPlayTimes[0]));
        }
        return frames;
    }

    const std::vector<ModelFiles> models = [] {
        std::vector<ModelFiles> models = ModelOfEveryFormat();
        std::ranges::copy(ModelWithEmbeddedImage(), std::back_inserter(models));
        return models;
    }();
    TempFolder folder;
};

TEST_F(Manners, DecimalCommaChangesNoFrameAndStaysInForce) {
    const std::vector<std::string> expected = PlayEveryFormat(Plugin{});
    const ScopeExit restore{[] { std::setlocale(LC_ALL, "C"); }};
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "German_Germany"))
        << "There is no German locale; scripts/test makes one.";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(PlayEveryFormat(Plugin{}), expected);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

// The image is marked as converted, so the reader opens it as a TIFF file.
std::string WithEmbeddedTiff(std::string_view tiff) {
    using namespace fbx6;
    return BuildFbx(Scene({{"Video", "Video::Bark", "Clip",
                            Block{Properties({Property("Path", "charptr", "", "bark.jpg")}),
                                  {"Version", 101},
                                  {"OriginalFormat", 0},
                                  {"Content", Raw(tiff)}}}}));
}

TEST_F(Manners, NothingIsPrintedForGoodOrDamagedFiles) {
    using namespace std::string_view_literals;
    std::vector<ModelFiles> damaged{
        {"Tags", "dae", "<COLLADA><a></b>&unknown;</COLLADA>"},
        {"Bytes", "dae", "<COLLADA>\xff\xfe</COLLADA>"},
        {"Encoding", "dae", "<?xml version='1.0' encoding='Shift_JIS'?><COLLADA>\x81\xff\xff</COLLADA>"},
        {"Description", "fbx", CachedModel("broken.xml"), {{"broken.xml", "<a><b></a>"}}},
        {"NoDirectory", "fbx", WithEmbeddedTiff("II*\0\xff\xff\0\0"sv)},
        {"UnknownTag", "fbx",
         WithEmbeddedTiff("II*\0\x08\0\0\0\x01\0\xe8\xfd\x03\0\x01\0\0\0\0\0\0\0\0\0\0\0"sv)},
    };
    for (const ModelFiles& model : models) {
        damaged.push_back(
            {"Half" + model.label, model.extension, model.content.substr(0, model.content.size() / 2)});
    }

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        const Plugin library;
        PlayEveryFormat(library);
        for (const ModelFiles& model : damaged) {
            LoadedModel{model.WriteTo(folder), {}, library}.FindFrame();
        }
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout() + errors, "");
    EXPECT_TRUE(folder.Has("UnknownTag.fbm/bark.jpg"));
}

TEST_F(Manners, LibraryLeavesTheProcessAndComesBack) {
    const std::vector<std::string> expected = PlayEveryFormat(Plugin{});
    for (int round = 0; round < 2; ++round) {
        ASSERT_FALSE(IsLibraryLoaded());
        const Plugin library;
        ASSERT_TRUE(IsLibraryLoaded());
        EXPECT_EQ(PlayEveryFormat(library), expected);
    }
}

// A process has only so many slots for the values of its threads, about a thousand on Windows, and a host
// that loaded and unloaded the library that many times had none left, and was ended.
TEST_F(Manners, LibraryGivesBackTheSlotsOfThreadsThatItTookAsItLeaves) {
    const auto count_free_slots = [] {
        std::vector<std::unique_ptr<platform::ThreadValue>> taken;
        for (;;) {
            auto value = std::make_unique<platform::ThreadValue>();
            if (!value->Set(1)) return taken.size();
            taken.push_back(std::move(value));
        }
    };
    // What the first round takes for good is the process's: libxml2, which this program holds too, keeps a
    // key.
    PlayEveryFormat(Plugin{});
    const std::size_t free_slots = count_free_slots();
    for (int round = 0; round < 3; ++round) {
        PlayEveryFormat(Plugin{});
    }
    EXPECT_EQ(count_free_slots(), free_slots);
}

// Whatever the library left to be run at the end of a thread would be a call into unmapped code.
TEST_F(Manners, ThreadThatUsedTheLibraryMayOutliveIt) {
    std::optional<Plugin> library{std::in_place};
    std::latch used{1};
    std::latch unloaded{1};
    const std::jthread worker{[&] {
        PlayEveryFormat(*library);
        used.count_down();
        unloaded.wait();
    }};
    used.wait();
    library.reset();
    EXPECT_FALSE(IsLibraryLoaded());
    unloaded.count_down();
}

// A host that still holds loaders at the end releases them after the library's statics were destroyed: as a
// static of its own that it made before it opened the library, or on Windows from a module of its own that is
// detached after the library. Such a host never closes the library.
constexpr std::string_view kEndWithLoadersVariable = "ZNT_END_WITH_LOADERS";

const Plugin& LibraryNeverClosed() {
    static const Plugin* const library = new Plugin;
    return *library;
}

// A sample of each format, each in a loader that has its frame; none where one fails.
std::vector<znthost::LoaderPtr> LoadEverySample() {
    const Plugin& library = LibraryNeverClosed();
    if (!library) return {};
    std::vector<znthost::LoaderPtr> loaders;
    for (const char* sample : {"sliding_crate.fbx", "sliding_crate_7.fbx", "spinning_tile.dae",
                               "turning_boxes.3ds", "crate.obj"}) {
        znthost::LoaderPtr loader = library.NewLoader();
        const std::u16string path = platform::ToUtf16(std::string(ZNT_SAMPLES_FOLDER "/") + sample);
        while (loader->GetState() != LoaderStateDone) {
            loader->Load(path.c_str());
        }
        S3DFrame* frame = nullptr;
        if (!loader->GetFrame(&frame, 500, false, false)) return {};
        loader->ReleaseReference();
        loaders.push_back(std::move(loader));
    }
    return loaders;
}

// A grid of quads whose import takes long enough that a thread is well inside it as the process ends.
std::string LargeModel() {
    constexpr int kSide = 300;
    std::string model;
    for (int row = 0; row <= kSide; ++row) {
        for (int column = 0; column <= kSide; ++column) {
            model += "v " + std::to_string(column) + ' ' + std::to_string(row) + " 0\n";
        }
    }
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const int corner = row * (kSide + 1) + column + 1;
            model += "f " + std::to_string(corner) + ' ' + std::to_string(corner + 1) + ' ' +
                     std::to_string(corner + kSide + 2) + ' ' + std::to_string(corner + kSide + 1) + '\n';
        }
    }
    return model;
}

// Loads the model over and over on a thread of its own, and comes back once that thread is inside an import,
// which it makes under the kit's lock.
void ImportOnAnotherThread(const std::string& path) {
    static std::atomic<bool> importing = false;
    std::thread{[wide = platform::ToUtf16(path)] {
        while (const znthost::LoaderPtr loader = LibraryNeverClosed().NewLoader()) {
            while (loader->GetState() != LoaderStateDone) {
                if (loader->GetState() == LoaderStateOpened) importing = true;
                loader->Load(wide.c_str());
            }
        }
    }}.detach();
    while (!importing) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Made as the program starts, so destroyed after whatever the library makes.
std::vector<znthost::LoaderPtr> loaders_of_a_static;

TEST(MannersAtTheEnd, LoadersThatAStaticOfTheHostReleasesEndTheProcessCleanly) {
    if (EnvironmentVariable(kEndWithLoadersVariable)) {
        loaders_of_a_static = LoadEverySample();
        std::exit(loaders_of_a_static.empty() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    EXPECT_EQ(RunThisTestAnew(kEndWithLoadersVariable, "1"), 0);
}

#ifdef _WIN32
// The host's module, made to release loaders as it is detached: before the library where that is open
// already, and after it otherwise. It is never closed.
const platform::SharedLibrary& OpenHostModule() {
    return *new platform::SharedLibrary(platform::ProgramFolder() + "znt_host_module.dll");
}

// Hands the loaders to the module, which makes the file `mark` once it has released them all; false where it
// can't.
bool ReleaseAsDetached(const platform::SharedLibrary& module, std::vector<znthost::LoaderPtr>& loaders,
                       const std::string& mark) {
    auto* const release_as_detached =
        module.Find<void(I3DLoader*, decltype(&Release3DLoader))>("ReleaseAsDetached");
    auto* const mark_once_released = module.Find<void(const wchar_t*)>("MarkOnceReleased");
    if (!release_as_detached || !mark_once_released || loaders.empty()) return false;
    for (znthost::LoaderPtr& loader : loaders) {
        release_as_detached(loader.get(), loader.get_deleter());
        loader.release();
    }
    const std::u16string wide_mark = platform::ToUtf16(mark);
    mark_once_released(std::wstring(wide_mark.begin(), wide_mark.end()).c_str());
    return true;
}

TEST(MannersAtTheEnd, LoadersThatAModuleReleasesAsItIsDetachedEndTheProcessCleanly) {
    if (const std::optional<std::string> mark = EnvironmentVariable(kEndWithLoadersVariable)) {
        // Loaded before the library, so that it is detached after it.
        const platform::SharedLibrary& module = OpenHostModule();
        std::vector<znthost::LoaderPtr> loaders = LoadEverySample();
        std::exit(ReleaseAsDetached(module, loaders, *mark) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    const TempFolder folder;
    EXPECT_EQ(RunThisTestAnew(kEndWithLoadersVariable, folder.Path("released")), 0);
    EXPECT_TRUE(folder.Has("released"));
}
#endif

// Windows stops every other thread before it detaches the modules, the one that held the kit's lock among
// them, and releases wait for that lock.
TEST(MannersAtTheEnd, LoadersReleasedAsAnotherThreadImportsEndTheProcess) {
    // Each run tells whether what of the host releases them comes before the library, and the folder.
    constexpr std::string_view kOrders[] = {
        "host first:",
#ifdef _WIN32
        "library first:",
#endif
    };
    if (const std::optional<std::string> run = EnvironmentVariable(kEndWithLoadersVariable)) {
        const std::size_t order_end = run->find(':') + 1;
        const std::string folder = run->substr(order_end);
#ifdef _WIN32
        const bool host_first = run->substr(0, order_end) == kOrders[0];
        const platform::SharedLibrary* module = host_first ? &OpenHostModule() : nullptr;
        std::vector<znthost::LoaderPtr> loaders = LoadEverySample();
        if (!module) module = &OpenHostModule();
        if (!ReleaseAsDetached(*module, loaders, folder + "/released")) std::exit(EXIT_FAILURE);
#else
        loaders_of_a_static = LoadEverySample();
        if (loaders_of_a_static.empty()) std::exit(EXIT_FAILURE);
#endif
        ImportOnAnotherThread(folder + "/large.obj");
        std::exit(EXIT_SUCCESS);
    }
    for (const std::string_view order : kOrders) {
        SCOPED_TRACE(order);
        const TempFolder folder;
        folder.Write("large.obj", LargeModel());
        EXPECT_EQ(RunThisTestAnew(kEndWithLoadersVariable, std::string(order) + folder.Path()), 0);
#ifdef _WIN32
        EXPECT_TRUE(folder.Has("released"));
#endif
    }
}

// libxml2 handed an encoding that it doesn't know to a converter of the system's Unicode library, whose cache
// lived in that library's globals and went with the plug-in: about 3 KB on every cycle, also for a name that
// it found behind a quote that never closed. Only a build that counts the heap can see it.
#ifdef ZNT_HEAP_IS_COUNTED
TEST_F(Manners, UnloadingAfterAnUnknownEncodingLeavesNoMemoryBehind) {
    const std::string documents[] = {
        "<?xml version='1.0' encoding='nonsense'?><COLLADA/>",
        "<?xml version=' encoding=\"nonsense\"?><COLLADA/><!-- '?> -->",
    };
    for (const std::string& document : documents) {
        const std::string path = ModelFiles{"Unknown", "dae", document}.WriteTo(folder);
        const auto cycle = [&] {
            const Plugin library;
            EXPECT_FALSE(LoadedModel(path, {}, library).FindFrame());
        };
        constexpr int kCycles = 10;
        for (int i = 0; i < 3; ++i)
            cycle();
        const std::size_t before = __sanitizer_get_current_allocated_bytes();
        for (int i = 0; i < kCycles; ++i)
            cycle();
        EXPECT_LE(__sanitizer_get_current_allocated_bytes(), before) << document;
    }
}
#endif

std::vector<int> RandomNumbers() {
    std::vector<int> numbers(8);
    std::ranges::generate(numbers, [] { return std::rand(); });
    return numbers;
}

// The C runtime's random numbers are the host's, one sequence for each thread: libxml2 reseeded the thread's
// sequence at its first document, and drew from it for every table after.
TEST_F(Manners, LoadLeavesTheRandomNumbersOfTheHostsThreadAlone) {
    const std::string path = ModelFiles{"Collada", "dae", every_format::Collada()}.WriteTo(folder);
    std::srand(7);
    const std::vector<int> expected = RandomNumbers();
    const Plugin library;
    for (const int loads : {1, 2}) {
        std::srand(7);
        for (int i = 0; i < loads; ++i) {
            ASSERT_TRUE(LoadedModel(path, {}, library).FindFrame());
        }
        EXPECT_EQ(RandomNumbers(), expected) << loads;
    }
}

#ifdef _WIN32
// The order in which the library's libxml2 visits the entries of a table that it makes on this thread, which
// its seed decides.
std::string OrderInANewTable() {
    const std::string path = Plugin::GetPath();
    const auto find = [&](std::string_view name) {
        void* function = FindUnexportedFunction(path, name);
        if (!function) throw std::runtime_error{"the library's file names no " + std::string(name)};
        return function;
    };
    using Visit = void(void* payload, void* order, const unsigned char* name);
    auto* create = reinterpret_cast<void* (*)(int size)>(find("xmlHashCreate"));
    auto* add = reinterpret_cast<int (*)(void* table, const unsigned char* name, void* payload)>(
        find("xmlHashAddEntry"));
    auto* scan = reinterpret_cast<void (*)(void* table, Visit* visit, void* order)>(find("xmlHashScan"));
    auto* destroy = reinterpret_cast<void (*)(void* table, void* deallocate)>(find("xmlHashFree"));

    // Names that differ from their first byte on, so that every bit of the seed moves the order. Behind a
    // common start only its last 18 bits did, and about one pair of runs in 260,000 saw the same order.
    void* table = create(64);
    for (int i = 0; i < 64; ++i) {
        const std::string name = std::to_string(i) + "entry";
        add(table, reinterpret_cast<const unsigned char*>(name.c_str()), table);
    }
    std::string order;
    scan(
        table,
        [](void*, void* order, const unsigned char* name) {
            *static_cast<std::string*>(order) += reinterpret_cast<const char*>(name) + std::string(" ");
        },
        &order);
    destroy(table, nullptr);
    return order;
}

// The library, loaded afresh, reads a document on this thread and then answers the order of a table that a
// new thread makes.
std::string OrderAfterALoad(const std::string& path) {
    const Plugin library;
    if (!LoadedModel(path, {}, library).FindFrame()) return {};
    std::string order;
    std::thread{[&] { order = OrderInANewTable(); }}.join();
    return order;
}

// Where the test runs anew for its parent, the file that takes its order.
constexpr std::string_view kOrderFileVariable = "ZNT_TABLE_ORDER_FILE";

// The library's libxml2 seeds its tables. It drew the seeds from the C runtime's random numbers, whose
// sequence starts alike on every new thread: whatever a thread made first was laid out alike in every run, so
// a file could be built to fill one chain of it.
TEST_F(Manners, LibrarySeedsTheTablesOfANewThreadApartInEveryRun) {
    const std::string path = ModelFiles{"Collada", "dae", every_format::Collada()}.WriteTo(folder);
    if (const std::optional<std::string> order_file = EnvironmentVariable(kOrderFileVariable)) {
        const std::string order = OrderAfterALoad(path);
        ASSERT_FALSE(order.empty());
        ASSERT_TRUE(platform::WriteWholeFile(*order_file, order));
        return;
    }
    // In one process, the library loaded twice.
    const std::string first = OrderAfterALoad(path);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(OrderAfterALoad(path), first);
    // In two runs of a host.
    std::string orders[2];
    for (int run = 0; run < 2; ++run) {
        const std::string order_file = folder.Path("order" + std::to_string(run));
        ASSERT_EQ(RunThisTestAnew(kOrderFileVariable, order_file), 0) << run;
        orders[run] = folder.Read("order" + std::to_string(run));
        ASSERT_FALSE(orders[run].empty()) << run;
    }
    EXPECT_NE(orders[0], orders[1]);
}
#endif

// A square of side by side cells, two triangles each.
std::string GridObj(int side) {
    std::string text;
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            text += "v " + std::to_string(x) + ' ' + std::to_string(y) + " 0\n";
        }
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 1; x <= side; ++x) {
            const int corner = y * (side + 1) + x;
            text += "f " + std::to_string(corner) + ' ' + std::to_string(corner + 1) + ' ' +
                    std::to_string(corner + side + 2) + ' ' + std::to_string(corner + side + 1) + '\n';
        }
    }
    return text;
}

// Huge pages go only to what the library mapped itself, which a released loader has given back, even while
// the library stays: the C library's heap, and every other mapping, is the host's. Where no huge pages are
// asked for, the library's pages show by their shape.
TEST_F(Manners, LoadAdvisesNoMemoryThatOutlivesIt) {
    constexpr int kSide = 320;
    const std::string path = folder.Write("grid.obj", GridObj(kSide));
    {
        const Plugin library;
        for (int round = 0; round < 2; ++round) {
            const LoadedModel model{path, {}, library};
            ASSERT_EQ(model.Frame().meshes[0].triangleCount, 2u * kSide * kSide);
            EXPECT_THAT(RangesOfMappedBlocks(), testing::Not(testing::IsEmpty()));
        }
        EXPECT_THAT(RangesOfMappedBlocks(), testing::IsEmpty());
    }
    EXPECT_THAT(RangesOfMappedBlocks(), testing::IsEmpty());
}

}  // namespace
}  // namespace zntkit::test
