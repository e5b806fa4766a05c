#include "loader/texture_paths.h"

#include "loader/records/frame.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace zntkit::loader {

std::u16string_view SplitModelFolder(std::u16string_view path) {
    constexpr std::size_t kDriveLength = 2;
    const std::size_t separator = path.find_last_of(u"\\/");
    if (separator != std::u16string_view::npos) return path.substr(0, separator + 1);
    const bool has_drive = path.size() >= kDriveLength && path[1] == u':';
    return path.substr(0, has_drive ? kDriveLength : 0);
}

std::u16string ResolveTexturePath(std::u16string_view folder, std::u16string_view file) {
    file.remove_prefix(SplitModelFolder(file).size());
    return platform::ToUtf16(platform::NativePath(platform::ToUtf8(SplitModelFolder(folder)))).append(file);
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
