/*
 * Turns one input into a list of named files and back, so that a model and its side files can
 * travel as one string. SplitInput cuts at each marker, and JoinInput puts a marker and a name
 * before every file but the first.
 */
#include "fuzz/support/input.h"

#include <algorithm>
#include <cctype>

namespace zntkit::fuzz {
namespace {

constexpr std::string_view kNameMarker = "\n==> ";
constexpr std::size_t kMaxNameLength = 64;

// Names have an extension that the loader gives to nothing that it writes.
bool IsSideFileName(std::string_view name) {
    const auto is_plain = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; };
    const std::string extension = ExtensionOf(name);
    return name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), is_plain) &&
           (extension == "mtl" || extension == "pc2" || extension == "xml" || extension == "mc");
}

}  // namespace

std::vector<InputFile> SplitInput(std::string_view input, std::string_view extension) {
    std::vector<InputFile> files;
    std::string name = std::string(kModelStem).append(".").append(extension);
    for (;;) {
        const std::size_t marker = input.find(kNameMarker);
        // The first file skips the name check, since its name is built from the caller's
        // extension. A later file whose name fails is dropped with its content.
        if (files.empty() || IsSideFileName(name))
            files.push_back({name, std::string(input.substr(0, marker))});
        if (marker == std::string_view::npos) return files;

        input.remove_prefix(marker + kNameMarker.size());
        name = input.substr(0, input.find('\n'));
        // Removes the name and its newline. If no newline follows, the name is all that is left,
        // and min keeps the cut within the input.
        input.remove_prefix(std::min(name.size() + 1, input.size()));
    }
}

std::string JoinInput(const std::vector<InputFile>& files) {
    std::string input;
    for (const InputFile& file : files) {
        if (&file != &files.front()) input.append(kNameMarker).append(file.name) += '\n';
        input += file.content;
    }
    return input;
}

std::string ExtensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    std::string extension(dot == std::string_view::npos ? "" : name.substr(dot + 1));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace zntkit::fuzz
