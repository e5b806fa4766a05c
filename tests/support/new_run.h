#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zntkit::test {

// Whether a run anew shows what it prints, or keeps it from the parent's output, as for a run that is meant
// to fail.
enum class RunOutput { kShown, kHidden };

// Runs the test that is running now once more, alone, in a new process of this program, whose environment
// holds `variable` set to `value`. Answers the exit code of that run, or nothing where it didn't start.
std::optional<int> RunThisTestAnew(std::string_view variable, std::string_view value,
                                   RunOutput output = RunOutput::kShown);

// The value of an environment variable, or nothing where it isn't set.
std::optional<std::string> EnvironmentVariable(std::string_view name);

}  // namespace zntkit::test
