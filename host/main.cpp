// A stand-in for the host application: it loads the library, steps a load and prints one frame.

#include <cstdio>
#include <string>

#include "host/support/command_line.h"
#include "host/support/plugin.h"
#include "host/support/report.h"
#include "platform/unicode.h"

namespace znthost {
namespace {

enum ExitStatus { kSuccess, kNothingLoaded, kWrongUsage };

ExitStatus Fail(ExitStatus status, const std::string& reason) {
    std::fprintf(stderr, "znt-host: %s\n", reason.c_str());
    return status;
}

ExitStatus Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return kSuccess;
}

ExitStatus ShowModel(I3DLoader& loader, const CommandLine& command) {
    for (const auto& [option, value] : command.options) {
        loader.SetOption(option, &value);
    }
    const std::u16string path = zntkit::platform::ToUtf16(command.model);
    while (loader.GetState() != LoaderStateDone) {
        if (!loader.Load(path.c_str()))
            return Fail(kNothingLoaded, "step 1 (open) failed for " + command.model);
    }

    S3DFrame* frame = nullptr;
    if (!loader.GetFrame(&frame, command.milliseconds, false, false)) {
        // The loader doesn't report a failed import; it just has no frame of any size.
        const bool imported = loader.GetMemoryUsage() != 0;
        return Fail(
            kNothingLoaded,
            (imported ? "the frame query failed for " : "step 2 (import) failed for ") + command.model);
    }
    const Report report{*frame, loader.GetDuration(), loader.GetMemoryUsage()};
    const std::string text = command.json ? ToJson(report) : ToSummary(report);
    loader.ReleaseReference();
    return Print(text);
}

ExitStatus Run(std::span<const std::string> arguments) {
    std::string error;
    const std::optional<CommandLine> command = ParseCommandLine(arguments, error);
    if (!command) return Fail(kWrongUsage, error + " (see --help)");
    if (command->help) return Print(GetUsage());

    const Plugin plugin;
    if (!plugin) return Fail(kNothingLoaded, "the library ZNT_3DLoaderFBX is not beside this program");
    const LoaderPtr loader = plugin.NewLoader();
    return loader ? ShowModel(*loader, *command) : Fail(kNothingLoaded, "no memory for a loader");
}

}  // namespace
}  // namespace znthost

int main(int argc, char** argv) {
    return znthost::Run(zntkit::platform::GetArguments(argc, argv));
}
