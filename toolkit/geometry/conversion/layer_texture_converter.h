#pragma once

namespace zntkit {

class KFbxManager;
class KFbxScene;
class KFbxSurfaceMaterial;

// Brings textures out of the texture layer elements in which FBX 6 files keep them. Afterwards they are
// connected to the channel properties of clones of the node's materials, those of several layers as one
// layered texture, and every UV set is the default one of some layer.
class KFbxLayerTextureConverter {
public:
    explicit KFbxLayerTextureConverter(KFbxManager* manager, KFbxSurfaceMaterial* default_material = nullptr)
        : manager_(manager), default_material_(default_material) {}

    // False when the layers of some node don't allow it; that node stays as it is, the others are converted.
    bool ConvertScene(KFbxScene* scene);

private:
    class SceneConversion;

    KFbxSurfaceMaterial* GetDefaultMaterial();

    KFbxManager* manager_;
    // Stands for the material of polygons that have none; no node gets it. Created when it is first needed.
    KFbxSurfaceMaterial* default_material_;
};

}  // namespace zntkit
