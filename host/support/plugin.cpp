#include "host/support/plugin.h"

namespace znthost {

using zntkit::platform::ProgramFolder;
using zntkit::platform::SharedLibrary;

std::string Plugin::GetPath() {
    return ProgramFolder().append("ZNT_3DLoaderFBX").append(SharedLibrary::Extension());
}

Plugin::Plugin()
    : library_{GetPath()},
      allocate_{library_.Find<decltype(Allocate3DLoader)>("Allocate3DLoader")},
      release_{library_.Find<decltype(Release3DLoader)>("Release3DLoader")} {}

}  // namespace znthost
