#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "znt/loader.h"

namespace znthost {

struct CommandLine {
    std::string model;
    std::uint32_t milliseconds = 0;
    std::vector<std::pair<LoaderOption, std::uint8_t>> options;
    bool json = false;
    bool help = false;
    bool version = false;
};

// Gives nothing, and the reason in `error`, for wrong usage.
std::optional<CommandLine> ParseCommandLine(std::span<const std::string> arguments, std::string& error);

std::string GetUsage();

// "znt-host" and the version of the project.
std::string GetVersion();

}  // namespace znthost
