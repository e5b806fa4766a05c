#pragma once

#include <cstdio>
#include <span>
#include <string>

namespace znthost {

struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool err_is_terminal = false;  // where the load's progress may show
};

enum ExitStatus : int { kSuccess, kFailed, kWrongUsage };

// All that znt-host does: reads the command line, loads the model through the plug-in and prints one of its
// frames. Every failure and every doubtful success gets one line on `err`.
ExitStatus RunHost(std::span<const std::string> arguments, const Console& console);

}  // namespace znthost
