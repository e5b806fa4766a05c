#include "loader/texture_paths.h"

#include <array>

#include "loader/records/frame.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace zntkit::loader {
namespace {

constexpr std::size_t kDriveLength = 2;

}  // namespace

std::u16string_view SplitModelFolder(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(u"\\/");
    if (separator != std::u16string_view::npos) return path.substr(0, separator + 1);
    const bool has_drive = path.size() >= kDriveLength && path[1] == u':';
    return path.substr(0, has_drive ? kDriveLength : 0);
}

std::u16string ResolveTexturePath(std::u16string_view folder, std::u16string_view file) {
    file.remove_prefix(SplitModelFolder(file).size());
    return platform::ToUtf16(platform::NativePath(platform::ToUtf8(SplitModelFolder(folder)))).append(file);
}

// A file may name a texture at any length. The conversion gives each ASCII byte the unit of the same value
// and starts afresh after it, so the folder is split off at its last separator first, and only what the field
// can show is converted: a drive that no folder follows takes two units more.
void SetTextureFileName(char16_t (&field)[kS3DTextCapacity], std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) path.remove_prefix(separator + 1);
    std::array<char16_t, kS3DTextCapacity + kDriveLength> units;
    std::u16string_view name{units.data(), platform::ToUtf16(path, units)};
    if (separator == std::string_view::npos) name.remove_prefix(SplitModelFolder(name).size());
    SetText(field, name);
}

void RedirectTexturePaths(S3DFrame& frame, std::u16string_view model_folder) {
    for (const S3DMesh& mesh : Meshes(frame)) {
        for (const std::span<S3DTexture> textures : {DiffuseTextures(mesh), TransparencyTextures(mesh)}) {
            for (S3DTexture& texture : textures) {
                SetText(texture.path, ResolveTexturePath(model_folder, texture.path));
            }
        }
    }
}

}  // namespace zntkit::loader
