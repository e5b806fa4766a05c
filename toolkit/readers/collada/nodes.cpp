/*
 * Reads a <visual_scene> into a tree of VisualNode records and files it in the context under the
 * scene's id. ImportNode walks the elements recursively: it takes a node's transforms first, then
 * its instances and child nodes, and last decides whether the node is a joint. Instances are
 * looked up among the attributes, controllers and materials of the context, so those must be in
 * place before the scene is read. An error is reported where it is found and travels up as false,
 * which keeps the tree from being filed.
 */
#include "toolkit/readers/collada/nodes.h"

#include <algorithm>
#include <utility>

#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/transforms.h"

namespace zntkit::collada {
namespace {

// Collada's cameras and lights look down the negative Z axis; ours along X and down Y.
constexpr KFbxVector4 kCameraPostRotation{0.0, -90.0, 0.0};
constexpr KFbxVector4 kLightPostRotation{-90.0, 0.0, 0.0};

// False for the viewport cameras that modelling programs export along with a scene.
bool IsImportedNodeId(Context& context, XmlNode element) {
    const std::string_view id = element.AttributeOr("id");
    // All three conditions must hold: a camera node called "front" that also holds geometry or a
    // child node is imported.
    const bool is_viewport =
        IsOneOf(id, {"persp", "top", "bottom", "left", "right", "side", "front", "back"}) &&
        element.Child("instance_camera") &&
        !DaeFindChildByNames(
            element, {"node", "instance_node", "instance_geometry", "instance_controller", "instance_light"});
    if (is_viewport) context.report.AddWarning("Camera ", id, " will not be imported.");
    return !is_viewport;
}

void WarnOfBoundingBox(Context& context) {
    context.report.AddWarningOnce("boundingbox", "Bounding boxes are not supported");
}

// FBX ignores a post-rotation while the node's rotation is not active, so the two are set
// together.
void SetPostRotation(NodeTransform& transform, const KFbxVector4& angles) {
    transform.post_rotation = angles;
    transform.rotation_active = true;
}

// Replaces what an earlier instance gave the node, unless this is an ambient light.
void InstantiateNodeAttribute(VisualNode& node, Instance instance) {
    if (const auto* light = std::get_if<Owned<KFbxLight>>(instance.attribute)) {
        // Leaves before the assignment at the end, so an instance that the node already has
        // survives.
        if (!*light) return;
        // A point light shines alike in every direction and needs no turning.
        if ((*light)->LightType.Get() != LightKind::kPoint)
            SetPostRotation(node.transform, kLightPostRotation);
    } else if (std::holds_alternative<Owned<KFbxCamera>>(*instance.attribute)) {
        // For a camera the look-at decides the placement, overwriting the node's translation and
        // rotation. The order is set with them, because the new angles are meant for it.
        if (node.look_at) {
            const KFbxAffineMatrix placement = ReadLookAt(node.look_at).matrix;
            node.transform.translation = placement.GetT();
            node.transform.rotation = placement.GetR();
            node.transform.rotation_order = NodeRotationOrder::kEulerXYZ;
        }
        SetPostRotation(node.transform, kCameraPostRotation);
    }
    node.instance = std::move(instance);
}

bool InstantiateController(Context& context, const ColladaControllerRecord& controller, VisualNode& node) {
    // A missing id and an attribute that is not a mesh both fail below, since get_if answers null
    // for a null pointer too.
    LibraryAttribute* attribute = Find(context.attributes, DaeGetReferencedId(controller.source));
    if (!std::get_if<LibraryMesh>(attribute)) {
        return context.report.AddError("Library not found for controller target: ", controller.source);
    }
    InstantiateNodeAttribute(node, {attribute, controller.id, &controller, {}});

    const auto names_mesh = [&](const MorphTarget& target) { return context.FindMesh(target.id) != nullptr; };
    // One target that is a mesh is enough to enter the id of the weights, with no node yet. An
    // entry that is already there is left as it is.
    if (std::ranges::any_of(controller.morph_targets, names_mesh)) {
        context.morphed_nodes.try_emplace(controller.morph_weights_id, nullptr);
    }
    return true;
}

bool BindMaterials(Context& context, XmlNode bind_material, VisualNode& node) {
    const XmlNode technique = DaeFindTechniqueCommon(bind_material);
    if (!technique)
        return context.report.AddError("no <technique_common> node found for bind_material node ");

    // Null for a light, a camera or a node without an attribute; each binding is then reported as
    // missing and skipped.
    const LibraryMesh* mesh = std::get_if<LibraryMesh>(node.instance.attribute);
    for (const XmlNode binding : technique.Children("instance_material")) {
        const std::string_view symbol = binding.AttributeOr("symbol");
        const int* symbol_index = mesh ? Find(mesh->symbol_indices, symbol) : nullptr;
        if (!symbol_index) {
            context.report.AddMissingMaterial(symbol, node.id);
            continue;
        }
        std::string_view id = binding.AttributeOr("target");
        ascii::TakePrefix(id, '#');
        const Material* material = Find(context.materials, id);
        // A symbol that the mesh lacks is tolerated above, but a known symbol whose material is
        // not found fails the import.
        if (!material) return context.report.AddError("Library not found: ", id);
        node.instance.materials.push_back({*symbol_index, material});
    }
    return true;
}

bool ImportInstance(Context& context, XmlNode instance, VisualNode& node) {
    const DaeUrl url = DaeGetUrl(instance);
    // Attributes are searched first, so an id found in both tables never reaches the controllers.
    if (LibraryAttribute* attribute = Find(context.attributes, url.fragment)) {
        InstantiateNodeAttribute(node, {attribute, url.fragment, nullptr, {}});
    } else if (const ColladaControllerRecord* controller = Find(context.controllers, url.fragment)) {
        if (!InstantiateController(context, *controller, node)) return false;
    } else {
        return context.report.AddError("Library not found: ", url.url);
    }
    // Materials are appended to the instance, which instantiation replaces as a whole, so they
    // must be bound after it.
    for (const XmlNode bind_material : instance.Children("bind_material")) {
        if (!BindMaterials(context, bind_material, node)) return false;
    }
    return true;
}

// An id that is not listed among the claimed joints passes. For a listed one, the first node sets
// the flag and succeeds; a second node with the same id finds it set and fails.
bool ClaimJoint(Context& context, std::string_view id) {
    bool* claimed = Find(context.claimed_joints, id);
    return !claimed || !std::exchange(*claimed, true) || context.report.AddError("link has two joints");
}

// Appends the node to `siblings`. The XML parser has bounded the depth. An "instance_node" is read like any
// node, without following its url.
bool ImportNode(Context& context, XmlNode element, HookVector<VisualNode>& siblings) {
    // A viewport camera is skipped with everything below it, and that counts as success.
    if (!IsImportedNodeId(context, element)) return true;
    // The reference stays good during the recursion, which appends to node.children and not to
    // `siblings`.
    VisualNode& node = siblings.emplace_back();
    node.id = element.AttributeOr("id");
    // Goes before the children, because a camera instance uses node.look_at and overwrites parts
    // of the transform.
    if (!ImportNodeTransforms(context, element, node)) return false;

    for (const XmlNode child : element.Children()) {
        const std::string_view name = child.Name();
        if (IsInstanceElement(name)) {
            if (!ImportInstance(context, child, node)) return false;
        } else if (name == "node" || name == "instance_node") {
            if (!ImportNode(context, child, node.children)) return false;
        } else if (name == "boundingbox") {
            WarnOfBoundingBox(context);
        } else if (!IsOneOf(name, {"lookat", "matrix", "rotate", "scale", "skew", "translate", "extra"})) {
            return context.report.AddUnknownStructure(name);
        }
    }
    // Has to wait for the loop: a node of type "JOINT" that was given an attribute is not a joint
    // here, and claims none.
    node.is_joint = !node.instance.attribute && element.AttributeOr("type") == "JOINT";
    return !node.is_joint || ClaimJoint(context, node.id);
}

}  // namespace

bool ImportVisualScene(Context& context, XmlNode visual_scene) {
    HookVector<VisualNode> nodes;
    for (const XmlNode child : visual_scene.Children()) {
        const std::string_view name = child.Name();
        if (name == "node") {
            if (!ImportNode(context, child, nodes)) return false;
        } else if (name == "extra") {
            context.report.AddWarning("Extra node is not supported in node ", visual_scene.Name());
        } else if (name == "boundingbox") {
            WarnOfBoundingBox(context);
        } else {
            return context.report.AddUnknownStructure(name);
        }
    }
    // Reached only when the whole tree was read. If the id is already taken, the earlier scene
    // stays.
    context.visual_scenes.try_emplace(visual_scene.AttributeOr("id"), std::move(nodes));
    return true;
}

}  // namespace zntkit::collada
