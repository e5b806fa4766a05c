#include "host/support/command_line.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace znthost {
namespace {

struct OptionFlag {
    std::string_view flag;
    LoaderOption option;
    std::uint8_t value;
    std::string_view help;
};

constexpr OptionFlag kOptionFlags[] = {
    {"--no-animate", LoaderOptionAnimate, 0, "keep camera 0 and vertex caches as they are at the start"},
    {"--indexed", LoaderOptionIndexedMeshes, 1,
     "shared vertices and index triangles in place of triangle groups"},
    {"--pool", LoaderOptionFramePool, 1, "take the frame from the ten-frame pool"},
    {"--bounding-box", LoaderOptionBoundingBox, 1, "fill each mesh's bounding box"},
    {"--read-cache", LoaderOptionReadCache, 1,
     "take the frame from the model's .cache file when there is one"},
    {"--write-cache", LoaderOptionWriteCache, 1, "write the first frame to the model's .cache file"},
    {"--no-records", LoaderOptionBuildRecords, 0, "build no frame during the load"},
};

bool ParseMilliseconds(std::string_view text, std::uint32_t& value) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end;
}

std::string HelpLine(std::string_view flag, std::string_view help) {
    constexpr std::size_t kFlagColumnWidth = 18;
    return std::string{"  "}
        .append(flag)
        .append(kFlagColumnWidth - flag.size(), ' ')
        .append(help)
        .append("\n");
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const std::string> arguments, std::string& error) {
    CommandLine command;
    for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const auto* const flag =
            std::find_if(std::begin(kOptionFlags), std::end(kOptionFlags),
                         [&](const OptionFlag& known) { return known.flag == argument; });
        if (flag != std::end(kOptionFlags)) {
            command.options.emplace_back(flag->option, flag->value);
        } else if (argument == "--time") {
            if (++i == arguments.size() || !ParseMilliseconds(arguments[i], command.milliseconds)) {
                error = "--time takes a whole number of milliseconds";
            }
        } else if (argument == "--json") {
            command.json = true;
        } else if (argument == "--help") {
            command.help = true;
        } else if (argument.starts_with('-')) {
            error = "unknown option " + argument;
        } else if (command.model.empty()) {
            command.model = argument;
        } else {
            error = "more than one model given";
        }
    }
    if (error.empty() && command.model.empty() && !command.help) error = "no model given";
    if (!error.empty()) return std::nullopt;
    return command;
}

std::string GetUsage() {
    std::string usage =
        "Usage: znt-host MODEL [options]\n"
        "Loads an FBX, 3D Studio, OBJ or Collada file and prints what one of its frames holds.\n\n";
    usage += HelpLine("--time MS", "the frame's time in milliseconds from the start (default 0)");
    usage += HelpLine("--json", "print the whole record set as JSON");
    for (const OptionFlag& flag : kOptionFlags) {
        usage += HelpLine(flag.flag, flag.help);
    }
    usage += HelpLine("--help", "print this text");
    return usage + "\nExit status: 0 with a frame, 1 when nothing loads, 2 for wrong usage.\n";
}

}  // namespace znthost
