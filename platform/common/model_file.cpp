#include "platform/model_file.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "platform/file_system.h"

namespace zntkit::platform {
namespace {

constexpr ModelFormat kFormats[] = {ModelFormat::kFbx, ModelFormat::k3ds, ModelFormat::kObj,
                                    ModelFormat::kCollada};
constexpr std::string_view kFbxExtension = ".fbx";
constexpr std::string_view kSeparators = "/\\";

bool EqualsNoCase(std::string_view text, std::string_view lower) {
    const auto to_lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                      [&](char a, char b) { return to_lower(a) == b; });
}

// Without the dot; empty when the file name has none.
std::string_view ExtensionOfName(std::string_view path) {
    const std::string_view name = path.substr(path.find_last_of(kSeparators) + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

// The path up to its last component that names a file rather than a folder through "", "." or "..": "a/b/",
// "a/b/." and "a/b/c/.." all give "a/b". None where that climbs past the path's first component.
std::optional<std::string_view> WithoutFolderTail(std::string_view path) {
    for (int climbs = 0;;) {
        const std::size_t cut = path.find_last_of(kSeparators);
        const std::string_view last = path.substr(cut == std::string_view::npos ? 0 : cut + 1);
        if (last == "..") {
            ++climbs;
        } else if (!last.empty() && last != ".") {
            if (climbs == 0) return path;
            --climbs;
        }
        if (cut == std::string_view::npos) return std::nullopt;
        path = path.substr(0, cut);
    }
}

bool IsRelative(std::string_view path) {
    const bool rooted = !path.empty() && kSeparators.find(path.front()) != std::string_view::npos;
    return !rooted && path.find(':') == std::string_view::npos;
}

// The FBX reader cleans the path before it adds ".fbx" to a name without it, so a path that ends in a
// folder's "", "." or ".." opens by the name of the folder that it comes to: "crate/" opens "crate.fbx".
std::string FbxFileOf(std::string_view path) {
    const std::optional<std::string_view> named = WithoutFolderTail(path);
    if (!named && !path.empty() && IsRelative(path))
        return FbxFileOf(CurrentFolder() + '/' + std::string{path});
    const std::string_view name = named.value_or(path);
    if (path.empty() || EqualsNoCase(ExtensionOfName(name), kFbxExtension.substr(1)))
        return std::string{name};
    return std::string{name}.append(kFbxExtension);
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
    return {ModelFormat::kFbx, false, FbxFileOf(path)};
}

std::string FindDataFolder(const ModelFile& model) {
    if (model.format != ModelFormat::kFbx || model.path.empty()) return {};
    const std::string_view path = model.path;
    const std::size_t name_start = path.find_last_of(kSeparators) + 1;
    const std::size_t dot = path.rfind('.');
    // The project is named in the path's own way, so that what a host is told reads like what it gave.
    const char separator = name_start > 0 ? path[name_start - 1] : '/';
    std::string folder =
        std::string{path.substr(0, dot != std::string_view::npos && dot >= name_start ? dot : path.size())}
            .append(kFbxDataFolderExtension)
            .append(1, separator);
    return IsFolder(folder) ? folder : std::string{};
}

std::string FindReadFile(const ModelFile& model) {
    const std::string folder = FindDataFolder(model);
    if (folder.empty()) return model.path;
    // Where none opens, one that is there but can't be read tells more than one that is missing.
    std::optional<std::string> present;
    for (const std::string_view name : kFbxProjectFileNames) {
        std::string file = folder + std::string{name};
        if (OpenFile(file, "rb")) return file;
        if (!present && GetStatus(file)) present = std::move(file);
    }
    return present.value_or(folder + std::string{kFbxProjectFileNames.back()});
}

}  // namespace zntkit::platform
