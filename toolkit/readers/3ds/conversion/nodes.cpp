/*
 * Makes a node for each actor of a model, and a second one for the target of a spot light or
 * camera, then builds the scene's hierarchy from the parent names. CreateNodes must succeed first,
 * because it stores the nodes in the actors and ParentNodes uses them unchecked. Both go through
 * the actors in the same order, which also decides which node a repeated name stands for.
 */
#include "toolkit/readers/3ds/conversion/nodes.h"

#include <string_view>

#include "toolkit/core/memory.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::studio {
namespace {

constexpr char kReferenceNodeName[] = "Fbx_Root";
constexpr char kTargetSuffix[] = ".Target";
// A node aims its X axis at its target, and a light shines down its Y axis.
constexpr KFbxVector4 kSpotPostTargetRotation{0.0, 0.0, 90.0};

// An actor without an attribute still gets a node, so that others can hang below it.
KFbxNode* CreateNode(KFbxManager& manager, const std::string& name, KFbxNodeAttribute* attribute) {
    KFbxNode* node = KFbxNode::Create(&manager, name.c_str());
    if (node && attribute) node->SetNodeAttribute(attribute);
    return node;
}

bool CreateNodesOf(KFbxManager& manager, Actor<FtkObjectMotion>& actor) {
    const std::string& instance = actor.motion.instance_name;
    // An instance gets both names: Box with the instance name Left becomes Box.Left, and children
    // find it only under that.
    const std::string name = instance.empty() ? actor.motion.name : actor.motion.name + '.' + instance;
    actor.node = CreateNode(manager, name, actor.attribute);
    if (KFbxMesh* mesh = actor.node ? actor.node->GetMesh() : nullptr) {
        // The mesh's material indices are positions in this list, so its order must be kept.
        for (KFbxSurfaceMaterial* material : actor.materials)
            mesh->AddMaterialToNode(material, actor.node);
        if (mesh->GetLayerTextureCount(0, KFbxLayerElementKind::kDiffuseTextures) > 0)
            actor.node->SetShadingMode(ShadingMode::kTextured);
    }
    return actor.node != nullptr;
}

bool CreateNodesOf(KFbxManager& manager, Actor<FtkOmniMotion>& actor) {
    actor.node = CreateNode(manager, actor.motion.name, actor.attribute);
    return actor.node != nullptr;
}

// Taken by spot lights and cameras, as the plain overloads above win for the other motions. Spot01
// gets a target node named Spot01.Target.
template <class AimedMotion>
bool CreateNodesOf(KFbxManager& manager, Actor<AimedMotion>& actor) {
    actor.node = CreateNode(manager, actor.motion.name, actor.attribute);
    actor.target = CreateNode(manager, actor.motion.name + kTargetSuffix, actor.target_marker);
    return actor.node && actor.target;
}

// In the order in which their nodes are created.
template <class AnyModel, class Visit>
void ForEachActor(AnyModel& model, Visit visit) {
    const auto visit_all = [&](auto& cast) {
        for (auto& actor : cast.actors)
            visit(actor);
    };
    visit_all(model.objects);
    visit_all(model.omni_lights);
    visit_all(model.spot_lights);
    visit_all(model.cameras);
}

// The keys are views of the nodes' own names, so no node may be renamed or destroyed while this
// lives.
class Hierarchy {
public:
    Hierarchy(const Model& model, KFbxNode& top) : top_(top) {
        ForEachActor(model, [this](const auto& actor) {
            for (KFbxNode* node : {actor.node, actor.target}) {
                // Keeps the first node of a name and ignores later ones.
                if (node) nodes_.try_emplace(node->GetName(), node);
            }
        });
    }

    template <class Motion>
    void Place(const Actor<Motion>& actor) const {
        const std::string& parent_name = actor.motion.parent_name;
        const bool attached = AttachToNamedParent(actor.node, parent_name);
        // Reached with no parent name, with an unknown one, or when the parent refuses the child.
        if (!attached) top_.AddChild(actor.node);

        if constexpr (requires { actor.motion.target; }) {
            const std::string& own = actor.motion.target.parent_name;
            // A target that names no parent follows its node, but only if that node found its own
            // parent; otherwise the name stays empty and the target goes to the top.
            if (!AttachToNamedParent(actor.target, own.empty() && attached ? parent_name : own))
                top_.AddChild(actor.target);
            actor.node->SetTarget(actor.target);
        }
    }

private:
    bool AttachToNamedParent(KFbxNode* node, std::string_view parent_name) const {
        if (parent_name.empty()) return false;
        const auto found = nodes_.find(parent_name);
        return found != nodes_.end() && found->second->AddChild(node);
    }

    KFbxNode& top_;
    HookMap<std::string_view, KFbxNode*> nodes_;
};

// The unit sits on this node alone, since GetLengthScale answers 1 when it is in use. With a unit
// of 2.54, a length of 10 stays 10 in the mesh and measures 25.4 in the scene.
KFbxNode* AddReferenceNode(KFbxScene& scene, double unit_scale) {
    KFbxNode* node = KFbxNode::Create(scene.GetManager(), kReferenceNodeName);
    if (!node) return nullptr;
    scene.GetRootNode()->AddChild(node);
    node->SetLclScaling(kUnitScaling * unit_scale);
    return node;
}

}  // namespace

bool CreateNodes(KFbxManager& manager, Model& model) {
    bool created = true;
    // After a failure the remaining actors are skipped and keep null nodes.
    ForEachActor(model, [&](auto& actor) { created = created && CreateNodesOf(manager, actor); });
    return created;
}

bool ParentNodes(KFbxScene& scene, const Model& model) {
    KFbxNode* top =
        model.options.reference_node ? AddReferenceNode(scene, model.unit_scale) : scene.GetRootNode();
    if (!top) return false;
    // All names are gathered before the first node is placed, so a parent may come later in the
    // order than its child.
    const Hierarchy hierarchy(model, *top);
    ForEachActor(model, [&](const auto& actor) { hierarchy.Place(actor); });
    for (const auto& spot : model.spot_lights.actors)
        spot.node->SetPostTargetRotation(kSpotPostTargetRotation);
    return true;
}

}  // namespace zntkit::studio
