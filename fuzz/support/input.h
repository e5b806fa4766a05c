// An input is the file under test, followed by the files that lie beside it:
//
//     mtllib crate.mtl
//     ...
//     ==> crate.mtl
//     newmtl Wood
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zntkit::fuzz {

// Targets call the file under test this, with their format's extension.
inline constexpr char kModelStem[] = "model";

struct InputFile {
    std::string name;
    std::string content;
};

// The file under test comes first. Every name is a plain file name.
std::vector<InputFile> SplitInput(std::string_view input, std::string_view extension);
std::string JoinInput(const std::vector<InputFile>& files);

// Without the dot, in lower case.
std::string ExtensionOf(std::string_view name);

}  // namespace zntkit::fuzz
