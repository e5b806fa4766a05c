/*
 * Walks a node tree and collects the nodes that pass a check, here one for repeated names. Apply
 * tests the top node and then its descendants, and appends those accepted to a list that grows
 * until Reset. The check for names builds its tables when it meets the first node. With a scene,
 * they are filled from it once and then just looked up; without one, they start empty and the
 * objects checked are noted, so the order of the walk decides who bears a name first. Reset drops
 * the tables, so the scene must still exist when the next search starts.
 */
#include "toolkit/scene/node/node_finder.h"

#include "toolkit/core/memory.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/descendant_walk.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// The names of the objects of one kind: those seen so far, or those of a scene.
class NameBearers {
public:
    // From then on, only the names of the scene's objects count.
    template <class T>
    void TakeMembers(const KFbxScene& scene) {
        for (const T* member : scene.Sources<T>())
            Add(*member);
        of_scene_ = true;
    }
    void TakeTree(KFbxNode& root) {
        // The walk yields descendants, so the name of the root itself isn't taken.
        for (DescendantWalk walk{root}; const KFbxNode* node = walk.Next();)
            Add(*node);
        of_scene_ = true;
    }

    // Whether another object bears the object's name. Without a scene, the object is noted too.
    bool Clashes(const KFbxObject& object) {
        if (!of_scene_) return Add(object);
        const auto bearer = sole_bearers_.find(object.GetNameString());
        // With one "Cube" in the scene, that node passes but another "Cube" clashes. With two, the
        // entry is null, which equals no object, so both clash.
        return bearer != sole_bearers_.end() && bearer->second != &object;
    }

private:
    bool Add(const KFbxObject& object) {
        // The first bearer of a name is kept, and a second one turns the entry to null for good.
        // Noting the same object again is no clash, so a material shared by two nodes doesn't
        // count against itself.
        const KFbxObject*& sole = sole_bearers_.try_emplace(object.GetNameString(), &object).first->second;
        if (sole != &object) sole = nullptr;
        return sole == nullptr;
    }

    // Null for a name that several bear.
    HookMap<KString, const KFbxObject*, TextHash, std::equal_to<>> sole_bearers_;
    bool of_scene_ = false;
};

bool ListsItsObjects(const KFbxLayerElement* element) {
    return element && element->GetReferenceMode() != KFbxLayerElementReferenceMode::kIndex;
}

// Normal maps are left out.
std::vector<const KFbxTexture*> ListLayerTextures(const KFbxGeometry& geometry) {
    std::vector<const KFbxTexture*> textures;
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        for (const KFbxLayerElementKind channel : kTextureChannels) {
            const KFbxLayerElementTexture* element = geometry.GetLayer(layer)->GetTextures(channel);
            if (channel == KFbxLayerElementKind::kNormalMapTextures || !ListsItsObjects(element)) continue;
            for (const KFbxTexture* texture : element->GetDirectArray().GetItems()) {
                if (texture) textures.push_back(texture);
            }
        }
    }
    return textures;
}

}  // namespace

const std::vector<KFbxNode*>& KFbxNodeFinder::operator()(KFbxNode& root) {
    Apply(root);
    return found_;
}

void KFbxNodeFinder::Apply(KFbxNode& top) {
    // The walk leaves out its starting node, so `top` is checked on its own.
    if (CheckNode(top)) found_.push_back(&top);
    for (DescendantWalk walk{top}; KFbxNode* node = walk.Next();) {
        if (CheckNode(*node)) found_.push_back(node);
    }
}

struct KFbxNodeFinderDuplicateName::TakenNames {
    explicit TakenNames(const KFbxScene* scene) {
        if (!scene) return;
        if (KFbxNode* root = scene->GetRootNode()) nodes.TakeTree(*root);
        materials.TakeMembers<KFbxSurfaceMaterial>(*scene);
        textures.TakeMembers<KFbxTexture>(*scene);
        videos.TakeMembers<KFbxVideo>(*scene);
    }

    NameBearers nodes, materials, textures, videos;
};

KFbxNodeFinderDuplicateName::KFbxNodeFinderDuplicateName(const KFbxScene* scene) : scene_(scene) {}

// Defined here, where TakenNames is complete, as the unique_ptr needs in order to delete it.
KFbxNodeFinderDuplicateName::~KFbxNodeFinderDuplicateName() = default;

void KFbxNodeFinderDuplicateName::Reset() {
    found_.clear();
    clashing_nodes_.clear();
    taken_.reset();
}

bool KFbxNodeFinderDuplicateName::CheckNode(KFbxNode& node) {
    if (!taken_) taken_ = std::make_unique<TakenNames>(scene_);
    // No check is skipped after a clash: without a scene, checking is also what notes a name for
    // later nodes.
    bool clashed = CheckNodeName(node);
    if (node.GetGeometry()) {
        clashed |= CheckMaterials(node);
        clashed |= CheckTexturesAndVideos(node);
    }
    return clashed;
}

bool KFbxNodeFinderDuplicateName::CheckNodeName(KFbxNode& node) {
    if (!IsOn(Option::kNodeNames) || !taken_->nodes.Clashes(node)) return false;
    clashing_nodes_.push_back(&node);
    return true;
}

bool KFbxNodeFinderDuplicateName::CheckMaterials(const KFbxNode& node) {
    if (!IsOn(Option::kMaterialNames)) return false;
    const KFbxGeometry& geometry = *node.GetGeometry();
    bool clashed = false;
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        // The layer only decides whether to check; the materials come from the node's own
        // connections. Going over them again for a second layer changes nothing in the answer.
        if (!ListsItsObjects(geometry.GetLayer(layer)->GetMaterials())) continue;
        for (const KFbxSurfaceMaterial* material : node.Sources<KFbxSurfaceMaterial>())
            clashed |= taken_->materials.Clashes(*material);
    }
    return clashed;
}

bool KFbxNodeFinderDuplicateName::CheckTexturesAndVideos(const KFbxNode& node) {
    if (!IsOn(Option::kTextureNames) && !IsOn(Option::kVideoNames)) return false;
    bool clashed = false;
    for (const KFbxTexture* texture : ListLayerTextures(*node.GetGeometry())) {
        if (IsOn(Option::kTextureNames)) clashed |= taken_->textures.Clashes(*texture);
        const KFbxVideo* video = texture->GetSrc<KFbxVideo>();
        if (video && IsOn(Option::kVideoNames)) clashed |= taken_->videos.Clashes(*video);
    }
    return clashed;
}

}  // namespace zntkit
