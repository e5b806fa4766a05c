/*
 * Applies controller records to the mesh of a node. AddSkin makes a cluster for each joint, links
 * it to a node and records the bind pose. AddMorphShapes copies each target mesh into a shape,
 * sets its weight and then splits the points of the mesh. Both dereference the node's mesh without
 * a test, so the node must have one.
 */
#include "toolkit/readers/collada/deformers.h"

#include <algorithm>

#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::collada {
namespace {

void SetNodeTransformFromMatrix(KFbxNode& node, const KFbxAffineMatrix& matrix) {
    node.SetLclTranslation(matrix.GetT());
    node.SetLclRotation(matrix.GetR());
    node.SetLclScaling(matrix.GetS());
}

KFbxNode& FindOrCreateLink(Context& context, const SkinJoint& joint) {
    if (KFbxNode** found = Find(context.nodes, joint.name)) return **found;
    // The placeholder is not entered in context.nodes, so another skin that names the same missing
    // joint gets a node of its own.
    KFbxNode& placeholder = context.Create<KFbxNode>(joint.name);
    SetNodeTransformFromMatrix(placeholder, joint.bind_matrix);
    return placeholder;
}

// A skin may weight more points than the mesh has; those come last.
void CopyCluster(KFbxCluster& cluster, const SkinJoint& joint, int point_count) {
    // The search needs the points in rising order, as ImportVertexWeights adds them. Points {0, 2,
    // 5, 7} on a mesh of 5 points keep {0, 2}.
    const auto end = std::lower_bound(joint.points.begin(), joint.points.end(), point_count);
    cluster.AdoptControlPoints({joint.points.begin(), end}, joint.weights);
    cluster.SetLinkMode(KFbxClusterLinkMode::kNormalize);
    cluster.SetTransformLinkMatrix(joint.bind_matrix);
}

void AddPoseEntry(KFbxPose& pose, KFbxNode& node, const KFbxAffineMatrix& matrix) {
    pose.Add(&node, KFbxGeneralMatrix(matrix), /*local_matrix=*/false, /*skip_checks=*/true);
}

// A shape has one normal per control point, however many the mesh has.
void CopyShape(KFbxShape& shape, const KFbxMesh& source) {
    shape.AdoptControlPoints({source.ControlPoints().begin(), source.ControlPoints().end()});
    shape.InitNormals();
    const std::span<const KFbxVector4> given = source.GetNormals()->GetItems();
    const std::span<KFbxVector4> normals = shape.GetNormals()->EditItems();
    // The shorter of the two lengths is copied: 24 normals for 8 control points give the first 8,
    // while a mesh with fewer leaves the rest as InitNormals made them.
    std::copy_n(given.begin(), std::min(given.size(), normals.size()), normals.begin());
}

}  // namespace

void AddSkin(Context& context, const ColladaControllerRecord& controller, KFbxNode& node) {
    KFbxMesh& mesh = *node.GetMesh();
    KFbxSkin& skin = context.Create<KFbxSkin>();
    mesh.AddDeformer(&skin);
    KFbxPose& pose = context.Create<KFbxPose>(controller.id);
    pose.SetIsBindPose(true);

    for (const SkinJoint& joint : controller.joints) {
        KFbxNode& link = FindOrCreateLink(context, joint);
        KFbxCluster& cluster = context.Create<KFbxCluster>();
        CopyCluster(cluster, joint, mesh.GetControlPointsCount());
        cluster.SetTransformMatrix(controller.bind_shape_matrix);
        cluster.SetLink(&link);
        skin.ConnectSrcObject(&cluster);
        AddPoseEntry(pose, link, cluster.GetTransformLinkMatrix());
    }
    AddPoseEntry(pose, node, controller.bind_shape_matrix);
    context.scene.AddSourceObject(&pose);
}

void AddMorphShapes(Context& context, const ColladaControllerRecord& controller, KFbxNode& node) {
    KFbxMesh& mesh = *node.GetMesh();
    for (const MorphTarget& target : controller.morph_targets) {
        const LibraryMesh* source = context.FindMesh(target.id);
        if (!source) continue;
        const HookString name(target.id);
        KFbxShape& shape = context.Create<KFbxShape>();
        CopyShape(shape, *source->mesh);
        if (mesh.AddShape(&shape, name.c_str()) < 0) {
            // The mesh did not take this shape, so it is destroyed here. Shapes added before it
            // stay.
            shape.Destroy();
            context.report.AddError("could not add shape ", name, " to mesh ", node.GetName(),
                                    ";\nError code is ", mesh.GetLastErrorString());
            return;
        }
        mesh.RootProperty.FindChild(name.c_str()).Set(target.weight);
        // A new entry starts out null, so only the first node that these weights drive is kept.
        if (KFbxNode*& first = context.morphed_nodes[controller.morph_weights_id]; !first) first = &node;
    }
    // Done once after the loop, when the mesh has all its shapes.
    if (!KFbxMeshConverter(&context.manager).SplitPointsPerPolygonVertex(&mesh)) {
        context.report.AddError(
            "Badly formed mesh or shape; Could not convert shape normals to polygon vertex.");
    }
}

}  // namespace zntkit::collada
