/*
 * Turns the parsed visual scenes into FBX nodes in two passes over the same trees. CountUses goes
 * first: it charges the expected copies to the context's limit, counts how often each library mesh
 * is used and marks the meshes that serve as morph targets. CopyVisualScene then creates the
 * nodes, and TakeOrCopyMesh counts the same uses down to learn when a mesh can be handed over
 * instead of copied. Both passes therefore have to visit the same nodes. Skins and morph shapes
 * are added once a scene's whole tree stands.
 */
#include "toolkit/readers/collada/scene_copy.h"

#include <span>
#include <utility>

#include "toolkit/readers/collada/cameras_and_lights.h"
#include "toolkit/readers/collada/deformers.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/transforms.h"
#include "toolkit/scene/attributes/null.h"
#include "toolkit/scene/attributes/skeleton.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::collada {
namespace {

using VisualNodes = std::span<const VisualNode>;

// Counting uses

// Rough sizes, for the limit on repeated data.
constexpr std::int64_t kObjectBytes = 2048;
constexpr std::int64_t kPointBytes = 64;
constexpr std::int64_t kCornerBytes = 48;
constexpr std::int64_t kWeightBytes = 12;

std::int64_t EstimateBytes(const LibraryMesh& entry) {
    const KFbxMesh& mesh = *entry.mesh;
    // A polygon counts as one corner more than it has. A cube of 6 quads comes to 24 + 6 = 30
    // corners, or 1440 bytes, and its 8 points add 512.
    const std::int64_t corners = std::int64_t{mesh.GetPolygonVertexCount()} + mesh.GetPolygonCount();
    return mesh.MemoryUsage() + kPointBytes * mesh.GetControlPointsCount() + kCornerBytes * corners;
}

bool CountControllerUses(Context& context, const ColladaControllerRecord& controller) {
    std::int64_t bytes = 0;
    // A joint that moves 100 points is charged 2048 + 1200 = 3248 bytes. The charge is made again
    // for each node that uses the controller.
    for (const SkinJoint& joint : controller.joints)
        bytes += kObjectBytes + kWeightBytes * std::ssize(joint.points);
    for (const MorphTarget& target : controller.morph_targets) {
        bytes += kObjectBytes;
        if (LibraryMesh* entry = context.FindMesh(target.id)) {
            // Has to be set before any node is built, since it keeps TakeOrCopyMesh from giving
            // this mesh away.
            entry->is_morph_target = true;
            bytes += kPointBytes * entry->mesh->GetControlPointsCount();
        }
    }
    return context.SpendOnCopies(bytes);
}

// Done before anything is built, so that a document that asks too much is refused at once.
bool CountUses(Context& context, VisualNodes nodes) {
    for (const VisualNode& node : nodes) {
        LibraryMesh* entry = std::get_if<LibraryMesh>(node.instance.attribute);
        // The first use of a mesh is charged as a plain object, because one use can take the
        // original; from the second on, each pays for a copy. A node without an attribute passes a
        // null pointer, for which get_if answers null.
        const bool is_copy = entry && ++entry->instances_left > 1;
        if (!context.SpendOnCopies(kObjectBytes + (is_copy ? EstimateBytes(*entry) : 0))) return false;
        if (node.instance.controller && !CountControllerUses(context, *node.instance.controller))
            return false;
        if (!CountUses(context, node.children)) return false;
    }
    return true;
}

// Attributes

// Most meshes are instanced once, and so are never copied.
KFbxMesh& TakeOrCopyMesh(Context& context, LibraryMesh& entry) {
    // The last use takes the original. With three uses the count goes from 3 to 2 and 1, which
    // copy, and then to 0, which releases the mesh and leaves the entry without one. A morph
    // target is copied even then, so that the entry still holds it when the shapes are added.
    if (--entry.instances_left == 0 && !entry.is_morph_target) return *entry.mesh.release();
    return context.Create<KFbxMesh>().Copy(*entry.mesh);
}

KFbxCamera& CopyCamera(Context& context, const KFbxCamera& source, XmlNode look_at_element) {
    KFbxCamera& camera = context.Create<KFbxCamera>();
    CopyCameraProperties(camera, source);
    // The element belongs to the node and not to the library camera, so two nodes can aim the same
    // camera differently.
    if (!look_at_element) return camera;

    const LookAt look_at = ReadLookAt(look_at_element);
    camera.Position.Set(look_at.eye.ToDouble3());
    camera.InterestPosition.Set(look_at.interest.ToDouble3());
    camera.UpVector.Set(look_at.up.ToDouble3());
    camera.FocusSource.Set(CameraFocusSource::kCameraInterest);
    // An eye at (0, 0, 10) that looks at the origin gives a distance of 10.
    camera.FocusDistance.Set((look_at.interest - look_at.eye).Length());
    return camera;
}

KFbxNodeAttribute& CopyNodeAttribute(Context& context, const VisualNode& source) {
    LibraryAttribute* attribute = source.instance.attribute;
    if (LibraryMesh* entry = std::get_if<LibraryMesh>(attribute)) return TakeOrCopyMesh(context, *entry);
    if (const auto* camera = std::get_if<Owned<KFbxCamera>>(attribute))
        return CopyCamera(context, **camera, source.look_at);
    if (const auto* light = std::get_if<Owned<KFbxLight>>(attribute))
        return context.Create<KFbxLight>().Copy(**light);
    // Reached when the instance is no mesh, camera or light. A joint that does carry one of these
    // gets that attribute and no skeleton.
    if (!source.is_joint) return context.Create<KFbxNull>();

    KFbxSkeleton& skeleton = context.Create<KFbxSkeleton>();
    skeleton.SetSkeletonType(SkeletonType::kLimbNode);
    return skeleton;
}

// Nodes

struct PivotField {
    std::optional<KFbxVector4> NodeTransform::*value;
    void (KFbxNode::*set)(PivotSetId, const KFbxVector4&);
};

constexpr PivotField kPivotFields[] = {
    {&NodeTransform::pre_rotation, &KFbxNode::SetPreRotation},
    {&NodeTransform::post_rotation, &KFbxNode::SetPostRotation},
    {&NodeTransform::rotation_pivot, &KFbxNode::SetRotationPivot},
    {&NodeTransform::scaling_pivot, &KFbxNode::SetScalingPivot},
    {&NodeTransform::rotation_offset, &KFbxNode::SetRotationOffset},
    {&NodeTransform::scaling_offset, &KFbxNode::SetScalingOffset},
};

void CopyNodeTransform(KFbxNode& node, const NodeTransform& transform) {
    node.SetInheritType(TransformInheritType::kRSrs);
    node.SetRotationOrder(PivotSetId::kPrimary, transform.rotation_order);
    node.SetLclTranslation(transform.translation);
    node.SetLclRotation(transform.rotation);
    node.SetLclScaling(transform.scaling);
    for (const auto& [value, set] : kPivotFields) {
        // A pivot that the document doesn't mention is left as the new node has it.
        if (transform.*value) (node.*set)(PivotSetId::kPrimary, *(transform.*value));
    }
    node.SetRotationActive(transform.rotation_active);
}

// One material per symbol.
HookVector<KFbxSurfaceMaterial*> ResolveSymbols(Context& context, LibraryMesh& entry,
                                                const Instance& instance) {
    HookVector<KFbxSurfaceMaterial*> materials(entry.symbols.size());
    // The key is an index into entry.symbols. Symbols that the instance doesn't bind stay null
    // here and are filled in below.
    for (const auto& [symbol, material] : instance.materials)
        materials[symbol] = material->object;
    for (std::size_t index = 0; index < materials.size(); ++index) {
        if (materials[index]) continue;
        LibraryMesh::Symbol& symbol = entry.symbols[index];
        // Kept in the library entry, so that further instances of the mesh share one placeholder
        // instead of creating their own.
        if (!symbol.placeholder) symbol.placeholder = &context.Create<KFbxSurfaceMaterial>(symbol.name);
        materials[index] = symbol.placeholder;
    }
    return materials;
}

// A node holds a material only once, so symbols that are bound to the same one come to share an index.
void CopyNodeMaterials(Context& context, KFbxNode& node, const Instance& instance) {
    // The mesh may have left its library entry by now, so only the entry's symbols are used here,
    // and the mesh itself is reached through the node.
    HookMap<const KFbxSurfaceMaterial*, int> index_of_material;
    HookVector<int> index_of_symbol;
    for (KFbxSurfaceMaterial* material :
         ResolveSymbols(context, std::get<LibraryMesh>(*instance.attribute), instance)) {
        // The count is read before the material is added, and so is the index that it will get. If
        // three symbols resolve to materials M, M and N, index_of_symbol becomes 0, 0, 1.
        const auto [known, is_new] = index_of_material.try_emplace(material, node.GetMaterialCount());
        if (is_new) node.AddMaterial(material);
        index_of_symbol.push_back(known->second);
    }
    // Equal sizes mean that no two symbols share a material, so the polygons' indices already fit.
    if (index_of_material.size() == index_of_symbol.size()) return;
    for (int& index : node.GetMesh()->GetMaterialIndices()->EditItems()) {
        // This changes the node's own mesh, never one that a later node has yet to copy. Negative
        // indices are not symbols and stay as they are.
        if (index >= 0) index = index_of_symbol[index];
    }
}

void CopyNode(Context& context, KFbxNode& node, const VisualNode& source) {
    // The attribute comes first, because the shading mode and the materials below depend on the
    // node's mesh.
    node.SetNodeAttribute(&CopyNodeAttribute(context, source));
    CopyNodeTransform(node, source.transform);
    if (node.GetMesh()) node.SetShadingMode(ShadingMode::kFull);
    if (!source.instance.materials.empty()) CopyNodeMaterials(context, node, source.instance);

    // When an id occurs more than once, the first node keeps it. The same goes for instance ids.
    context.nodes.try_emplace(source.id, &node);
    if (source.instance.attribute) context.instancing_nodes.try_emplace(source.instance.id, &node);
}

struct ControlledNode {
    KFbxNode* node;
    const ColladaControllerRecord* controller;
};

void CopyNodeTree(Context& context, KFbxNode& parent, VisualNodes sources,
                  std::vector<ControlledNode>& controlled) {
    for (const VisualNode& source : sources) {
        KFbxNode& node = context.Create<KFbxNode>(source.id);
        parent.AddChild(&node);
        CopyNode(context, node, source);
        if (source.instance.controller) controlled.push_back({&node, source.instance.controller});
        CopyNodeTree(context, node, source.children, controlled);
    }
}

void CopyVisualScene(Context& context, VisualNodes sources) {
    KFbxNode& root = *context.scene.GetRootNode();
    root.SetInheritType(TransformInheritType::kRSrs);
    std::vector<ControlledNode> controlled;
    CopyNodeTree(context, root, sources, controlled);
    // Waits for the whole tree, so that nodes which come later in the document than the controlled
    // one are registered in context.nodes too.
    for (const auto& [node, controller] : controlled) {
        if (!controller->joints.empty()) AddSkin(context, *controller, *node);
        if (!controller->morph_targets.empty()) AddMorphShapes(context, *controller, *node);
    }
}

}  // namespace

bool ImportScene(Context& context, XmlNode scene) {
    // Every chosen scene is counted before the first is built. If two scenes use a mesh once each,
    // the count has to reach 2, or the first scene would take the original and leave the second
    // nothing to copy.
    std::vector<VisualNodes> chosen;
    for (const XmlNode child : scene.Children()) {
        const std::string_view name = child.Name();
        if (name == "instance_visual_scene") {
            const DaeUrl url = DaeGetUrl(child);
            const HookVector<VisualNode>* nodes = Find(context.visual_scenes, url.fragment);
            if (!nodes) return context.report.AddError("Scene not found: ", url.url);
            if (!CountUses(context, *nodes)) return false;
            chosen.emplace_back(*nodes);
        } else if (name == "instance_physics_scene") {
            context.report.AddWarning("structure ", name, " is not supported.");
        } else {
            return context.report.AddUnknownStructure(name);
        }
    }
    // A scene that is named twice was counted twice, and is built twice.
    for (const VisualNodes nodes : chosen)
        CopyVisualScene(context, nodes);
    return true;
}

}  // namespace zntkit::collada
