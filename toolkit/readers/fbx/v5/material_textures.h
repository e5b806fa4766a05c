#pragma once

namespace zntkit {
class KFbxScene;
}

namespace zntkit::fbx5 {

// These files keep textures in layer elements, but their users look for them on materials. Connects a diffuse
// texture to the diffuse colour of each material whose polygons all use it. The elements stay as they are.
void ConnectTexturesToMaterials(KFbxScene& scene);

}  // namespace zntkit::fbx5
