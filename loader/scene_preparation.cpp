/*
 * Readies an imported scene for frame building and gathers what the loader needs from it. Surfaces
 * are triangulated and cameras collected by walking down from the root node, while vertex caches
 * are prepared by going through the scene's own connections. The preparing functions change the
 * scene in place; the collecting ones return pointers to objects that stay in the scene, so the
 * results must not outlive it.
 */
#include "loader/scene_preparation.h"

#include <unordered_set>

#include "loader/deformation/vertex_cache.h"
#include "toolkit/core/ascii.h"
#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/deformers/cache.h"
#include "toolkit/geometry/deformers/vertex_cache_deformer.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/document/take_info.h"
#include "toolkit/scene/document/time_settings.h"
#include "toolkit/scene/node/descendant_walk.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::loader {
namespace {

// The root, then everything below it.
template <typename Visit>
void ForEachNode(KFbxScene& scene, Visit visit) {
    KFbxNode& root = *scene.GetRootNode();
    visit(root);
    for (DescendantWalk walk{root}; KFbxNode* node = walk.Next();) {
        visit(*node);
    }
}

void TriangulateNodeSurfaces(KFbxMeshConverter& converter, KFbxNode& node) {
    const KFbxNodeAttribute* attribute = node.GetNodeAttribute();
    const AttributeType type = attribute ? attribute->GetAttributeType() : AttributeType::kNone;
    // Nodes without an attribute were given kNone above and fall through here, as do those of
    // other types, which keep their attribute.
    if (type == AttributeType::kNurb || type == AttributeType::kPatch) converter.TriangulateInPlace(&node);
}

void ChooseFormatByExtension(KFbxCache& cache) {
    KString relative;
    KString absolute;
    cache.GetCacheFileName(relative, absolute);
    // The view borrows the buffer of `relative`, which therefore has to stay alive and unchanged
    // to the end of the function.
    const std::string_view name = relative.CStr();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return;
    // The comparison ignores case: "run.PC2" gives kPC2, and "run.xml" or another extension gives
    // kChannels. A name without a dot has returned already and keeps the format it had.
    const bool pc2 = ascii::EqualsNoCase(name.substr(dot + 1), "pc2");
    cache.SetCacheFileFormat(pc2 ? KFbxCacheFileFormat::kPC2 : KFbxCacheFileFormat::kChannels);
}

// The scene's nodes in the order of its connections. This walks the scene's own list: a class query would
// leave a view on the scene with an entry for every node, however many the scene has.
template <typename Visit>
void ForEachSceneNode(const KFbxScene& scene, Visit visit) {
    const KFbxPropertyHandle& root = scene.RootProperty;
    // The count is read once, so `visit` must not add or remove connections of the scene.
    const int count = root.GetSrcCount();
    for (int i = 0; i < count; ++i) {
        const KFbxPropertyHandle source = root.GetSrc(nullptr, i);
        // A source can be a property of an object rather than the object itself. Only a root
        // property stands for its owner, so others yield null and are skipped, as are owners that
        // aren't nodes.
        KFbxObject* const object = source.IsRoot() ? source.GetOwner() : nullptr;
        if (object && object->CountsAs(KFbxNode::ClassId)) visit(*KFbxObjectCast<KFbxNode>(object));
    }
}

}  // namespace

void TriangulateSceneSurfaces(KFbxScene& scene) {
    KFbxMeshConverter converter{scene.GetManager()};
    ForEachNode(scene, [&](KFbxNode& node) { TriangulateNodeSurfaces(converter, node); });
}

void PrepareVertexCaches(KFbxScene& scene) {
    // A cache that failed to open isn't tried again for the next deformer that shares it: each try reads its
    // description anew.
    std::unordered_set<const KFbxCache*> failed;
    // Say two deformers share a cache whose file is missing. The first tries to open it, fails,
    // records the cache and is switched off; the second finds the record and is switched off
    // without another try. A deformer whose cache opens is left as it was.
    ForEachSceneNode(scene, [&](const KFbxNode& node) {
        const KFbxGeometry* geometry = node.GetGeometry();
        KFbxVertexCacheDeformer* deformer = geometry ? FindPlayableDeformer(*geometry) : nullptr;
        if (!deformer) return;
        KFbxCache& cache = *deformer->GetCache();
        if (failed.contains(&cache)) {
            deformer->SetActive(false);
            return;
        }
        // Comes before the open, so that the file is read in the format its extension calls for.
        ChooseFormatByExtension(cache);
        if (cache.OpenFileForRead()) return;
        failed.insert(&cache);
        deformer->SetActive(false);
    });
}

std::vector<KFbxNode*> CollectSceneCameras(KFbxScene& scene) {
    std::vector<KFbxNode*> cameras;
    ForEachNode(scene, [&](KFbxNode& node) {
        // The root is visited first, so a camera on it leads the list.
        if (node.GetCamera()) cameras.push_back(&node);
    });
    return cameras;
}

std::vector<KFbxPose*> CollectScenePoses(KFbxScene& scene) {
    std::vector<KFbxPose*> poses;
    for (int i = 0; i < scene.GetPoseCount(); ++i) {
        poses.push_back(scene.GetPose(i));
    }
    return poses;
}

KTimeSpan GetAnimationSpan(KFbxScene& scene) {
    const KFbxTakeInfo* take = scene.GetTakeInfo(scene.GetCurrentTakeName());
    // The lookup goes by name, and a current take without an entry gives null, which selects the
    // timeline's default span.
    return take ? take->local_time_span : scene.GetTimeSettings().GetTimelineDefaultTimeSpan();
}

}  // namespace zntkit::loader
