/*
 * Finds the plug-in library, loads it and looks up the two functions that make and release a
 * loader. The default constructor picks a path with GetPath and hands it to the other, which does
 * the work and words the problem when either function is lacking.
 */
#include "host/support/plugin.h"

#include <algorithm>

#include "platform/file_system.h"

namespace znthost {
namespace {

using zntkit::platform::ProgramFolder;
using zntkit::platform::SharedLibrary;

std::string LibraryName() {
    return std::string{"ZNT_3DLoaderFBX"}.append(SharedLibrary::Extension());
}

// An installed host finds the library in the library folder of its own install.
std::string InstalledFolder() {
    std::string folder = ProgramFolder().append(ZNT_INSTALLED_LIBRARY_FOLDER);
    std::replace(folder.begin(), folder.end(), '/', zntkit::platform::PathSeparator());
    return folder;
}

std::string InstalledPath() {
    return InstalledFolder() + zntkit::platform::PathSeparator() + LibraryName();
}

}  // namespace

// Falls back to the path beside the program when neither place has the library.
std::string Plugin::GetPath() {
    // Joined without a separator, so the folder must come with one at its end.
    std::string beside = ProgramFolder().append(LibraryName());
    if (zntkit::platform::GetStatus(beside)) return beside;
    std::string installed = InstalledPath();
    return zntkit::platform::GetStatus(installed) ? installed : beside;
}

Plugin::Plugin() : Plugin{GetPath()} {
    // Where neither place holds it, both are worth naming.
    if (!library_ && !zntkit::platform::GetStatus(GetPath())) {
        // Replaces the text set by the other constructor, which names one path only.
        problem_ =
            "the library " + LibraryName() + " is neither beside this program nor in " + InstalledFolder();
    }
}

Plugin::Plugin(const std::string& path)
    : library_{path},
      allocate_{library_.Find<decltype(Allocate3DLoader)>("Allocate3DLoader")},
      release_{library_.Find<decltype(Release3DLoader)>("Release3DLoader")} {
    // From here on the order counts: a missing file also fails to load, and a library that didn't
    // load has no exports to blame.
    if (*this) return;
    if (!zntkit::platform::GetStatus(path)) {
        problem_ = "the library " + path + " is not there";
    } else if (!library_) {
        problem_ = "the library " + path + " can't be loaded: " + library_.GetError();
    } else {
        problem_ = "the library " + path + " doesn't export Allocate3DLoader and Release3DLoader";
    }
}

}  // namespace znthost
