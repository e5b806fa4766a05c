#pragma once

#include <string>
#include <string_view>

#include "znt/records.h"

namespace zntkit::loader {

// The drive and folder of a path, with the closing separator; empty for a bare file name.
std::u16string_view SplitModelFolder(std::u16string_view path);

// The file name of `file` in the folder of `folder`, with the platform's separators.
std::u16string ResolveTexturePath(std::u16string_view folder, std::u16string_view file);

// The file name of a texture's UTF-8 path, as much of it as the field holds, and zeroes after it: the field
// that the file name of the whole path, converted, would give.
void SetTextureFileName(char16_t (&field)[kS3DTextCapacity], std::string_view path);

// Models travel with their textures beside them, wherever their author kept them.
void RedirectTexturePaths(S3DFrame& frame, std::u16string_view model_folder);

}  // namespace zntkit::loader
