#pragma once

namespace zntkit {

class KFbxIOPluginRegistry;

// Lists the built-in formats. The readers get the ids 0 FBX, 1 3D Studio, 2 OBJ and 3 Collada.
void RegisterInternalPlugins(KFbxIOPluginRegistry& registry);

}  // namespace zntkit
