// What the texture converter does to the UV sets of a geometry.
#pragma once

namespace zntkit {

class KFbxLayerContainer;

// Names the unnamed sets "UVSet0", "UVSet1" and so on, and tells the textures of the layers which set is
// theirs.
void NameUVSets(KFbxLayerContainer& geometry);

// Drops the sets that repeat another of their channel or layer, and makes each of the others the default set
// of a layer, adding layers as needed.
void MoveUVSetsToDefaultSlots(KFbxLayerContainer& geometry);

}  // namespace zntkit
