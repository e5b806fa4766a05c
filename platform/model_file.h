#pragma once

#include <string>
#include <string_view>

// Which file a model's path opens, and which reader reads it. The library opens by this and znt-host checks
// by it, so that what a host is told about a path is about the file that a load opens.
namespace zntkit::platform {

enum class ModelFormat { kFbx, k3ds, kObj, kCollada };

// In lower case and without the dot, as a file name may carry it in any case.
std::string_view ExtensionOf(ModelFormat format);

struct ModelFile {
    ModelFormat format = ModelFormat::kFbx;
    // False when no extension of a known format chose it, and FBX was taken.
    bool by_extension = false;
    // What is opened: the path itself, or, for FBX taken by default, the path with ".fbx" added.
    std::string path;
};

// The extension of the path's file name (after its last "/" or "\") chooses the format, in any case; any
// other extension, or none, gives FBX from the file of that name with ".fbx" added.
ModelFile FindModelFile(std::string_view path);

}  // namespace zntkit::platform
