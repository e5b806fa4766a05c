#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace znthost {

struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool err_is_terminal = false;  // where the load's progress may show
};

enum ExitStatus : int { kSuccess, kFailed, kWrongUsage };

// What znt-host asks the system of a model's path before the first load step.
struct PathFacts {
    bool name_is_utf8 = true;
    std::optional<zntkit::platform::FileStatus> status;  // none when the system couldn't tell
    int status_error = 0;                                // why it couldn't; 0 when it didn't say
    bool readable = false;
};

// Why such a path can't be loaded, in words that say what to change; none when it may be loaded.
std::optional<std::string> DescribePathProblem(const PathFacts& facts);

// All that znt-host does: reads the command line, loads the model through the plug-in and prints one of its
// frames. Every failure and every doubtful success gets one line on `err`.
ExitStatus RunHost(std::span<const std::string> arguments, const Console& console);

}  // namespace znthost
