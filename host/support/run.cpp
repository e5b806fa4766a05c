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
#include "host/support/plugin.h"
#include "host/support/progress.h"
#include "host/support/report.h"
#include "platform/file_details.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace znthost {
namespace {

using zntkit::platform::FileKind;

// The library reads binary FBX files that begin with this, and no others.
constexpr std::string_view kFbxBinarySignature = ZNT_FBX_BINARY_SIGNATURE;

struct Format {
    std::string_view extension;
    std::string_view name;
};

constexpr Format kFbx{"fbx", "FBX"};
constexpr Format kFormats[] = {kFbx, {"3ds", "3D Studio"}, {"obj", "OBJ"}, {"dae", "Collada"}};

struct Reading {
    Format format;
    bool by_default;
};

// What each call of Load does, by the state that it starts from.
constexpr std::array<std::string_view, LoaderStateDone - LoaderStateNew> kStepNames = {
    "step 1 (open)", "step 2 (import)", "step 3 (prepare)", "step 4 (build)"};

std::string_view StepName(std::uint32_t state) {
    const std::uint32_t index = state - LoaderStateNew;
    return index < kStepNames.size() ? kStepNames[index] : "a step";
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// As the library chooses a reader: by the text after the path's last dot, in any case, and FBX otherwise.
Reading ChooseFormat(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? "" : path.substr(dot + 1);
    const auto* const format =
        std::find_if(std::begin(kFormats), std::end(kFormats),
                     [&](const Format& known) { return EqualsNoCase(known.extension, extension); });
    return format != std::end(kFormats) ? Reading{*format, false} : Reading{kFbx, true};
}

// A renamed file fails in the wrong reader; saying which one was chosen shows it.
std::string DescribeReader(const std::string& path) {
    const Reading reading = ChooseFormat(path);
    std::string text = std::string{", read as "}.append(reading.format.name);
    return reading.by_default ? text + ", the format of any unknown extension" : text;
}

bool IsBinary(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < ' ' && byte != '\t' && byte != '\n' && byte != '\r';
    });
}

// The FBX readers refuse a binary file without the signature, which is what a file of another format shows.
std::string DescribeForeignBinary(const std::string& path) {
    if (ChooseFormat(path).format.name != kFbx.name) return {};
    const zntkit::platform::File file = zntkit::platform::OpenFile(path, "rb");
    if (!file) return {};
    char head[256];
    const std::string_view bytes{head, std::fread(head, 1, sizeof head, file.get())};
    if (bytes.starts_with(kFbxBinarySignature) || !IsBinary(bytes)) return {};
    return "; it is binary, but doesn't begin with the FBX signature";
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

std::optional<std::string> FindPathProblem(const std::string& path) {
    return DescribePathProblem(LearnAbout(path));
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
    Session(const Console& console, const CommandLine& command) : console_{console}, command_{command} {}

    ExitStatus Run() {
        if (const auto problem = FindPathProblem(command_.model))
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

    ExitStatus FailStep(std::string_view step) const {
        return Fail(std::string{step} + " failed for " + command_.model + DescribeReader(command_.model) +
                    DescribeForeignBinary(command_.model));
    }

    ExitStatus Fail(const std::string& reason) const {
        Warn(reason);
        return kFailed;
    }

    void Warn(const std::string& text) const { std::fprintf(console_.err, "znt-host: %s\n", text.c_str()); }

    const Console& console_;
    const CommandLine& command_;
};

}  // namespace

std::optional<std::string> DescribePathProblem(const PathFacts& facts) {
    if (!facts.name_is_utf8) return "its name is not UTF-8";
    if (!facts.status) {
        const int error = facts.status_error;
        if (error == 0 || error == ENOENT || error == ENOTDIR) return "no such file";
        return std::generic_category().message(error);
    }
    if (facts.status->kind == FileKind::kFolder) return "it is a folder";
    if (facts.status->kind != FileKind::kRegular) return "it is not a regular file";
    if (!facts.readable) return "it is not readable";
    if (facts.status->size == 0) return "it is empty";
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
