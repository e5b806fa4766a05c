#include "platform/model_file.h"

#include <algorithm>
#include <iterator>

namespace zntkit::platform {
namespace {

constexpr ModelFormat kFormats[] = {ModelFormat::kFbx, ModelFormat::k3ds, ModelFormat::kObj,
                                    ModelFormat::kCollada};
constexpr std::string_view kFbxExtension = ".fbx";

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    const auto to_lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [&](char a, char b) { return to_lower(a) == b; });
}

// Without the dot; empty when the file name has none.
std::string_view ExtensionOfName(std::string_view path) {
    const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

std::string_view ExtensionOf(ModelFormat format) {
    switch (format) {
        case ModelFormat::kFbx: return kFbxExtension.substr(1);
        case ModelFormat::k3ds: return "3ds";
        case ModelFormat::kObj: return "obj";
        case ModelFormat::kCollada: return "dae";
    }
    return {};
}

ModelFile FindModelFile(std::string_view path) {
    const std::string_view extension = ExtensionOfName(path);
    const auto* const known = std::find_if(std::begin(kFormats), std::end(kFormats), [&](ModelFormat format) {
        return EqualsNoCase(extension, ExtensionOf(format));
    });
    if (known != std::end(kFormats)) return {*known, true, std::string{path}};
    return {ModelFormat::kFbx, false, std::string{path}.append(kFbxExtension)};
}

}  // namespace zntkit::platform
