#pragma once

#include <string>
#include <string_view>

// Changes that keep a file's sizes, offsets and brackets consistent, so that the readers get past their first
// checks. A share of the changes is left to libFuzzer, which breaks just those.
namespace zntkit::fuzz {

// `extension` is that of the file under test.
std::string MutateInput(std::string_view input, std::string_view extension, unsigned seed);

// Grafts a piece of `donor` onto `input`.
std::string CrossInputs(std::string_view input, std::string_view donor, std::string_view extension,
                        unsigned seed);

}  // namespace zntkit::fuzz
