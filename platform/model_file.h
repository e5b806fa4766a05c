#pragma once

#include <array>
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
// other extension, or none, gives FBX from the file of that name with ".fbx" added. A path that ends in a
// separator, "." or ".." names a folder, and opens as FBX by that folder's name: "crate/" opens "crate.fbx",
// and "crate.fbx/" "crate.fbx"; a relative one that climbs out of its own components, as "." does, is taken
// from the current folder. An empty path opens nothing.
ModelFile FindModelFile(std::string_view path);

// An FBX file may keep its project in a data folder beside it, of its name with this in place of its
// extension. Where that folder is, the first of these in it that opens is read in place of the file.
inline constexpr char kFbxDataFolderExtension[] = ".fbd";
inline constexpr std::array<std::string_view, 2> kFbxProjectFileNames = {"Project.txt", "Project.bin"};

// The data folder of an FBX model, ending in a separator, where that folder is there; empty otherwise. Asks
// the file system.
std::string FindDataFolder(const ModelFile& model);

// The file that a load of the model reads: its path, or for FBX the project file of its data folder. Where
// none opens, it is the first that is there, or else the last. Asks the file system.
std::string FindReadFile(const ModelFile& model);

}  // namespace zntkit::platform
