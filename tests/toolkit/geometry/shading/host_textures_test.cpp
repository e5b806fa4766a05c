#include "toolkit/geometry/shading/host_textures.h"

#include <gmock/gmock.h>

#include <vector>

#include "tests/support/scene_fixture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;
using testing::ElementsAre;

class HostTexturesTest : public SceneLayerTest {
protected:
    std::vector<const KFbxObject*> SourcesOf(const char* property) const {
        const KFbxPropertyHandle handle = material->RootProperty.FindChild(property);
        std::vector<const KFbxObject*> sources;
        for (int i = 0; i < handle.GetSrcObjectCount(); ++i) {
            sources.push_back(handle.GetSrcObject(i));
        }
        return sources;
    }

    KFbxSurfaceLambert* material = Make<KFbxSurfaceLambert>("Material");
    KFbxTexture* first = Make<KFbxTexture>("First");
    KFbxTexture* second = Make<KFbxTexture>("Second");
};

// A reader may meet a texture again for the same material (the older FBX files survey every material of the
// scene), and hosts take the first source: a second connection must neither double nor move it.
TEST_F(HostTexturesTest, EachPropertyHoldsItsTexturesOnceInTheOrderMet) {
    ConnectTextureForHosts(*material, first);
    ConnectTextureForHosts(*material, second);
    ConnectTextureForHosts(*material, first);
    ConnectTextureForHosts(*material, nullptr);
    ConnectTextureForHosts(*material, second, Kind::kTransparentTextures);
    ConnectTextureForHosts(*material, second, Kind::kTransparentTextures);

    EXPECT_THAT(SourcesOf(KFbxSurfaceMaterial::kDiffuseColor), ElementsAre(first, second));
    EXPECT_THAT(SourcesOf(KFbxSurfaceMaterial::kTransparentColor), ElementsAre(second));
}

}  // namespace
}  // namespace zntkit
