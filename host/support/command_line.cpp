/*
 * Turns the arguments into a CommandLine and builds the usage text, both from one table for the
 * flags that set loader options, so a row added there is parsed and documented alike. Parsing goes
 * through the arguments once, and a message in `error` is what marks failure: it stops the loop
 * and makes the result empty. Loader options are gathered in the order given, repeats included.
 */
#include "host/support/command_line.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace znthost {
namespace {

struct OptionFlag {
    std::string_view flag;
    LoaderOption option;
    std::uint8_t value;
    std::string_view help;
};

// The value is what the flag sets, so a flag that turns something off carries 0. An option whose
// flag is absent isn't passed on at all.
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

// from_chars takes no leading space or sign for an unsigned number, and the whole text must be
// used up: "250" is accepted, while "", "-1", "250ms" and 4294967296 are refused.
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

// `error` must be empty on entry, since text already in it counts as a failure before any argument
// is looked at.
std::optional<CommandLine> ParseCommandLine(std::span<const std::string> arguments, std::string& error) {
    constexpr std::string_view kTime = "--time";
    CommandLine command;
    const auto set_time = [&](std::string_view value) {
        if (!ParseMilliseconds(value, command.milliseconds))
            error = "--time takes a whole number of milliseconds from 0 to " +
                    std::to_string(std::numeric_limits<std::uint32_t>::max());
    };
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        const std::string& argument = arguments[i];
        const auto* const flag =
            std::find_if(std::begin(kOptionFlags), std::end(kOptionFlags),
                         [&](const OptionFlag& known) { return known.flag == argument; });
        // Asked before any flag is matched, so that after "--" even "--json" is taken as the
        // model.
        if (options_ended || !argument.starts_with('-')) {
            if (!command.model.empty()) error = "more than one model given";
            command.model = argument;
        } else if (flag != std::end(kOptionFlags)) {
            command.options.emplace_back(flag->option, flag->value);
        } else if (argument == kTime) {
            // Takes the next argument whatever it is, so "--time --json" fails as a bad number.
            // With none left, the empty text fails in the same way.
            set_time(++i < arguments.size() ? std::string_view{arguments[i]} : std::string_view{});
        } else if (argument.starts_with(std::string{kTime} + '=')) {
            // Drops the seven characters of "--time=".
            set_time(std::string_view{argument}.substr(kTime.size() + 1));
        } else if (argument == "--json") {
            command.json = true;
        } else if (argument == "--help" || argument == "-h") {
            command.help = true;
        } else if (argument == "--version") {
            command.version = true;
        } else if (argument == "--") {
            options_ended = true;
        } else {
            error = "unknown option " + argument;
        }
    }
    // Help and version do without a model, but they don't excuse a wrong argument: "--help
    // --bogus" still fails.
    if (error.empty() && command.model.empty() && !command.help && !command.version) error = "no model given";
    if (!error.empty()) return std::nullopt;
    return command;
}

std::string GetUsage() {
    std::string usage =
        "Usage: znt-host [options] [--] MODEL\n"
        "Loads an FBX, 3D Studio, OBJ or Collada file and prints what one of its frames holds.\n\n";
    usage += HelpLine("--time MS", "the frame's time in milliseconds (default 0); or --time=MS");
    usage += HelpLine("--json", "print the whole record set as JSON");
    for (const OptionFlag& flag : kOptionFlags) {
        usage += HelpLine(flag.flag, flag.help);
    }
    usage += HelpLine("-h, --help", "print this text");
    usage += HelpLine("--version", "print the version");
    usage += HelpLine("--", "take what follows as the model, even when it begins with a dash");
    return usage +
           "\n"
           "A frame has three camera records, for a host that shows the scene in stereo: centre,\n"
           "left and right. A scene with fewer cameras repeats one in the others; the summary shows\n"
           "records that repeat record 0 as \"1, 2: as 0\". The duration is that of the model's\n"
           "animation; a model without one has the default timeline of one second.\n\n"
           "Exit status: 0 with a frame, 1 when nothing loads or the cache file isn't written,\n"
           "2 for wrong usage.\n";
}

std::string GetVersion() {
    // The literals are joined during compilation, so ZNT_VERSION has to be a string literal
    // itself.
    return "znt-host " ZNT_VERSION "\n";
}

}  // namespace znthost
