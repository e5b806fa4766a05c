#include "host/support/run.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "host/support/command_line.h"
#include "host/support/fbx_version.h"
#include "host/support/plugin.h"
#include "host/support/progress.h"
#include "host/support/report.h"
#include "platform/file_details.h"
#include "platform/file_system.h"
#include "platform/model_file.h"
#include "platform/unicode.h"

namespace znthost {
namespace {

using zntkit::platform::FileKind;

using zntkit::platform::ModelFile;
using zntkit::platform::ModelFormat;

std::string_view NameOf(ModelFormat format) {
    switch (format) {
        case ModelFormat::kFbx: return "FBX";
        case ModelFormat::k3ds: return "3D Studio";
        case ModelFormat::kObj: return "OBJ";
        case ModelFormat::kCollada: return "Collada";
    }
    return "an unknown format";
}

// What each call of Load does, by the state that it starts from.
constexpr std::array<std::string_view, LoaderStateDone - LoaderStateNew> kStepNames = {
    "step 1 (open)", "step 2 (import)", "step 3 (prepare)", "step 4 (build)"};

std::string_view StepName(std::uint32_t state) {
    const std::uint32_t index = state - LoaderStateNew;
    return index < kStepNames.size() ? kStepNames[index] : "a step";
}

// A renamed file fails in the wrong reader; saying which one was chosen shows it.
std::string DescribeReader(const ModelFile& model) {
    std::string text = std::string{", read as "}.append(NameOf(model.format));
    return model.by_extension ? text : text + ", the format of any unknown extension";
}

bool IsBinary(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < ' ' && byte != '\t' && byte != '\n' && byte != '\r';
    });
}

struct Head {
    std::string bytes;
    FbxVersionSearch version;
};

// As much of the file as its version takes to show, read in the library's way: windows that grow until they
// hold the header extension. The library holds up to a whole section to find it; a host that only explains a
// refusal reads no more than kMostRead, and past that leaves the version untold.
Head ReadHead(std::FILE* file) {
    constexpr std::size_t kFirstWindow = 16 * 1024;
    constexpr std::size_t kWindowGrowth = 8;
    constexpr std::size_t kMostRead = 1024 * 1024;
    Head head;
    std::array<char, kFirstWindow> chunk;
    for (std::size_t window = kFirstWindow;; window = std::min(window * kWindowGrowth, kMostRead)) {
        // A byte past the window tells whether the file ends within it.
        std::size_t read = 0;
        do {
            read = std::fread(chunk.data(), 1, std::min(chunk.size(), window + 1 - head.bytes.size()), file);
            head.bytes.append(chunk.data(), read);
        } while (read != 0 && head.bytes.size() <= window);
        const bool whole = head.bytes.size() <= window && std::feof(file) != 0;
        head.version = FindUnreadFbxVersion(std::string_view{head.bytes}.substr(0, window), whole);
        if (!head.version.read_further || whole || std::ferror(file) || window == kMostRead) return head;
    }
}

// The file described is named where it isn't the path given, as a path without an extension or with a data
// folder reads another.
std::string Subject(const std::string& path, const std::string& read_file) {
    return "; " + (read_file == path ? std::string{"it"} : read_file);
}

// What the start of a file that FBX failed to open shows from outside: the readers refuse a file of a version
// past those they read, a binary file without the signature, which is what a file of another format shows,
// and a text that doesn't begin as an ascii file does. The library says no more than that the step failed.
std::string DescribeFailedOpen(const ModelFile& model, const std::string& path,
                               const std::string& read_file) {
    if (model.format != ModelFormat::kFbx) return {};
    const zntkit::platform::File file = zntkit::platform::OpenFile(read_file, "rb");
    if (!file) return {};
    const Head head = ReadHead(file.get());
    const std::string_view bytes = head.bytes;
    constexpr std::size_t kTextTestSize = 256;
    const std::string subject = Subject(path, read_file);
    if (const auto version = head.version.unread)
        return subject + " is FBX of version " + FormatFbxVersion(*version) +
               ", which the library doesn't read";
    // Its fields, or a version told in a form that the library may read otherwise, are what it refused.
    if (HasFbxAsciiHeader(bytes)) return subject + " begins as FBX ascii, but the library doesn't read it";
    if (!IsBinary(bytes.substr(0, kTextTestSize))) return subject + " is text that doesn't read as FBX ascii";
    // A header extension that runs past what the host reads may hold any version, as an ascii file's may.
    if (HasFbxBinarySignature(bytes))
        return head.version.read_further ? subject + " begins as FBX binary, but the library doesn't read it"
                                         : std::string{};
    return subject + " is binary, but doesn't begin with the FBX signature";
}

PathFacts LearnAbout(const std::string& path) {
    PathFacts facts;
    facts.name_is_utf8 = zntkit::platform::ToUtf8(zntkit::platform::ToUtf16(path)) == path;
    if (!facts.name_is_utf8) return facts;
    errno = 0;
    facts.status = zntkit::platform::GetStatus(path);
    facts.status_error = facts.status ? 0 : errno;
    facts.readable = facts.status && zntkit::platform::GetDetails(path).readable;
    return facts;
}

bool IsMissing(const PathFacts& facts) {
    const int error = facts.status_error;
    return !facts.status && (error == 0 || error == ENOENT || error == ENOTDIR);
}

// Of the file that the library opens for the path, named where it isn't the path itself. A data folder
// without any of the project files is named itself, as the one named last is no more missing than the others,
// and so is one that can't be searched: it was found, so that only the folder can keep its files from being
// looked at.
std::optional<std::string> FindPathProblem(const std::string& path, const ModelFile& model,
                                           const std::string& read_file) {
    const PathFacts facts = LearnAbout(read_file);
    std::optional<std::string> problem = DescribePathProblem(facts);
    if (!problem || !facts.name_is_utf8 || read_file == path) return problem;
    using zntkit::platform::kFbxProjectFileNames;
    static_assert(kFbxProjectFileNames.size() == 2, "named as neither one nor the other");
    if (std::string folder = zntkit::platform::FindDataFolder(model); !folder.empty()) {
        folder.pop_back();
        if (IsMissing(facts)) {
            return folder + " holds neither " + std::string{kFbxProjectFileNames[0]} + " nor " +
                   std::string{kFbxProjectFileNames[1]};
        }
        if (!facts.status && facts.status_error == EACCES) return folder + ": " + *problem;
    }
    return read_file + ": " + *problem;
}

// Where the loader writes the cache file: beside the model, with ".cache" in place of its extension.
std::string CachePath(std::string_view model) {
    const std::size_t last = model.find_last_of("./\\");
    const bool has_extension = last != std::string_view::npos && model[last] == '.';
    return std::string{has_extension ? model.substr(0, last) : model} + ".cache";
}

bool HoldsAnything(const S3DFrame& frame) {
    return frame.meshCount != 0 || frame.lightCount != 0 ||
           std::any_of(std::begin(frame.cameras), std::end(frame.cameras),
                       [](const S3DCamera& camera) { return !IsEmptyCameraRecord(camera); });
}

bool Has(const CommandLine& command, LoaderOption option) {
    return std::any_of(command.options.begin(), command.options.end(),
                       [&](const auto& set) { return set.first == option && set.second != 0; });
}

class Session {
public:
    Session(const Console& console, const CommandLine& command)
        : console_{console},
          command_{command},
          model_{zntkit::platform::FindModelFile(command.model)},
          read_file_{zntkit::platform::FindReadFile(model_)} {}

    ExitStatus Run() {
        if (const auto problem = FindPathProblem(command_.model, model_, read_file_))
            return Fail("can't load " + command_.model + ": " + *problem);
        const Plugin plugin;
        if (!plugin) return Fail(plugin.GetProblem());
        const LoaderPtr loader = plugin.NewLoader();
        return loader ? Show(*loader) : Fail("no memory for a loader");
    }

private:
    ExitStatus Show(I3DLoader& loader) {
        for (const auto& [option, value] : command_.options) {
            loader.SetOption(option, &value);
        }
        if (const auto failed_step = Load(loader)) return FailStep(*failed_step);

        S3DFrame* frame = nullptr;
        if (!loader.GetFrame(&frame, command_.milliseconds, false, false)) return FailQuery(loader);
        const Report report{*frame, loader.GetDuration(), loader.GetMemoryUsage()};
        const std::string text = command_.json ? ToJson(report) : ToSummary(report);
        const bool empty = !HoldsAnything(*frame);
        loader.ReleaseReference();
        std::fputs(text.c_str(), console_.out);

        // An empty scene is a valid answer, but rarely the one expected.
        if (empty) Warn("the frame of " + command_.model + " holds no mesh, light or camera");
        const std::string cache = CachePath(command_.model);
        if (Has(command_, LoaderOptionWriteCache) && !zntkit::platform::IsRegularFile(cache))
            return Fail("--write-cache left no cache file " + cache);
        return kSuccess;
    }

    // Answers the step that failed.
    std::optional<std::string_view> Load(I3DLoader& loader) const {
        Progress progress{console_.err_is_terminal ? console_.err : nullptr};
        const std::u16string path = zntkit::platform::ToUtf16(command_.model);
        while (loader.GetState() != LoaderStateDone) {
            const std::string_view step = StepName(loader.GetState());
            progress.Show(step);
            if (!loader.Load(path.c_str())) return step;
        }
        return std::nullopt;
    }

    ExitStatus FailQuery(I3DLoader& loader) const {
        // The loader doesn't report a failed import; it just has no frame of any size.
        if (loader.GetMemoryUsage() == 0) return FailStep(StepName(LoaderStateOpened));
        if (Has(command_, LoaderOptionReadCache) && command_.milliseconds != 0) {
            return Fail("no frame of " + command_.model + " at " + std::to_string(command_.milliseconds) +
                        " ms: a frame read from the cache serves only its stored time, --time 0");
        }
        return Fail("the frame query failed for " + command_.model);
    }

    // Whether a reader can take an empty file is the library's to decide; where one didn't, that the file is
    // empty is all there is to say of it.
    ExitStatus FailStep(std::string_view step) const {
        const bool open = step == StepName(LoaderStateNew);
        const auto status = zntkit::platform::GetStatus(read_file_);
        const bool empty = status && status->kind == FileKind::kRegular && status->size == 0;
        const std::string reason = empty  ? Subject(command_.model, read_file_) + " is empty"
                                   : open ? DescribeFailedOpen(model_, command_.model, read_file_)
                                          : std::string{};
        return Fail(std::string{step} + " failed for " + command_.model + DescribeReader(model_) + reason);
    }

    ExitStatus Fail(const std::string& reason) const {
        Warn(reason);
        return kFailed;
    }

    void Warn(const std::string& text) const { std::fprintf(console_.err, "znt-host: %s\n", text.c_str()); }

    const Console& console_;
    const CommandLine& command_;
    const ModelFile model_;
    const std::string read_file_;
};

}  // namespace

std::optional<std::string> DescribePathProblem(const PathFacts& facts) {
    if (!facts.name_is_utf8) return "its name is not UTF-8";
    if (IsMissing(facts)) return "no such file";
    if (!facts.status) return std::generic_category().message(facts.status_error);
    if (facts.status->kind == FileKind::kFolder) return "it is a folder";
    if (facts.status->kind != FileKind::kRegular) return "it is not a regular file";
    if (!facts.readable) return "it is not readable";
    return std::nullopt;
}

ExitStatus RunHost(std::span<const std::string> arguments, const Console& console) {
    std::string error;
    const std::optional<CommandLine> command = ParseCommandLine(arguments, error);
    if (!command) {
        std::fprintf(console.err, "znt-host: %s (see --help)\n", error.c_str());
        return kWrongUsage;
    }
    if (command->help || command->version) {
        std::fputs((command->help ? GetUsage() : GetVersion()).c_str(), console.out);
        return kSuccess;
    }
    return Session{console, *command}.Run();
}

}  // namespace znthost
