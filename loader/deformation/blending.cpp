/*
 * Moves the points it is given by a mesh's skin or by its shapes, as they stand at one time. For a
 * skin, each linked cluster's movement since binding becomes one matrix, each point gathers the
 * matrices that weigh on it in a Blend, and the points move once the clusters are all added.
 * Shapes add weighted offsets straight to the points. The mesh itself is only read.
 */
#include "loader/deformation/blending.h"

#include <algorithm>
#include <vector>

#include "loader/conversion/node_matrices.h"
#include "toolkit/animation/curve.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

// Channels give percentages: 50 moves a point halfway to its target, and 150 overshoots it by
// half, since nothing clamps the value.
constexpr double kFullShapeWeight = 100.0;

KFbxAffineMatrix WeightedSum(const KgeMatrix& a, double a_weight, const KgeMatrix& b, double b_weight) {
    KFbxAffineMatrix sum;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            sum[row][column] = a[row][column] * a_weight + b[row][column] * b_weight;
        }
    }
    return sum;
}

// What the clusters together do to one control point.
class Blend {
public:
    explicit Blend(KFbxClusterLinkMode mode) : mode_{mode} {
        // The other modes sum onto the matrix and so start from zero. Additive multiplies onto it,
        // and zero would wipe out every product.
        if (mode != KFbxClusterLinkMode::kAdditive) matrix_.rows = {};
    }

    void Add(const KFbxAffineMatrix& transform, double weight) {
        if (mode_ == KFbxClusterLinkMode::kAdditive) {
            // A weight of 0.25 mixes a quarter of the transform with three quarters of the
            // identity. The mixes are chained by multiplication, so the order of the clusters
            // matters here, unlike in the sums below.
            matrix_ = WeightedSum(transform, weight, kIdentityMatrix, 1.0 - weight) * matrix_;
            // Only marks the point as touched, so that Apply doesn't return it unmoved.
            weight_ = 1.0;
        } else {
            matrix_ = WeightedSum(transform, weight, matrix_, 1.0);
            weight_ += weight;
        }
    }

    KFbxVector4 Apply(const KFbxVector4& point) const {
        // Covers points that no cluster reached, whose matrix may still be zero, and keeps the
        // division below from dividing by zero.
        if (weight_ == 0.0) return point;
        const KFbxVector4 moved = matrix_.MultT(point);
        if (mode_ == KFbxClusterLinkMode::kNormalize) return moved / weight_;
        // The weight missing from one stays with the unmoved point: at a total of 0.75, a quarter
        // of it is added back.
        return mode_ == KFbxClusterLinkMode::kTotalOne ? moved + point * (1.0 - weight_) : moved;
    }

private:
    KFbxClusterLinkMode mode_;
    KFbxAffineMatrix matrix_;
    double weight_ = 0.0;
};

// From where a point was bound, relative to the link, to where it is now, relative to the reference.
KFbxAffineMatrix ComputeVertexTransform(const KFbxCluster& cluster, KFbxClusterLinkMode mode,
                                        const KFbxMesh& mesh, KFbxAffineMatrix reference_now, KTime time,
                                        const KFbxPose* pose) {
    KFbxAffineMatrix reference_bound = cluster.GetTransformMatrix();
    if (mesh.GetNode()) reference_bound *= ComputeNodeGeometricMatrix(*mesh.GetNode());

    // In additive mode an associate model takes the mesh's place as reference. Both the bound and
    // the present matrix must change together, or the two would be measured from different nodes.
    if (KFbxNode* model = cluster.GetAssociateModel(); model && mode == KFbxClusterLinkMode::kAdditive) {
        reference_bound = cluster.GetTransformAssociateModelMatrix();
        reference_now =
            ComputeNodeGlobalMatrixFromParents(*model, time, pose) * ComputeNodeGeometricMatrix(*model);
    }
    const KFbxAffineMatrix link_now = ComputeNodeGlobalMatrixFromParents(*cluster.GetLink(), time, pose);
    // If neither link nor reference has moved since binding, the two factors cancel to the
    // identity and the point stays put.
    return (link_now.Inverse() * reference_now).Inverse() *
           (cluster.GetTransformLinkMatrix().Inverse() * reference_bound);
}

void AddInfluence(const KFbxCluster& cluster, const KFbxAffineMatrix& transform, std::span<Blend> blends) {
    const std::span<const int> indices = cluster.GetControlPointIndices();
    const std::span<const double> weights = cluster.GetControlPointWeights();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (weights[i] != 0.0 && IsValidIndex(indices[i], blends.size()))
            blends[indices[i]].Add(transform, weights[i]);
    }
}

}  // namespace

void ApplySkin(const KFbxAffineMatrix& reference, const KFbxMesh& mesh, KTime time,
               std::span<KFbxVector4> points, const KFbxPose* pose) {
    const KFbxSkin* first_skin = mesh.GetSrc<KFbxSkin>();
    if (!first_skin || !first_skin->GetCluster(0)) return;
    const KFbxClusterLinkMode mode = first_skin->GetCluster(0)->GetLinkMode();

    std::vector<Blend> blends(points.size(), Blend{mode});
    for (const KFbxSkin* skin : mesh.Sources<KFbxSkin>()) {
        for (const KFbxCluster* cluster : skin->Sources<KFbxCluster>()) {
            // ComputeVertexTransform dereferences the link, so a cluster without one must be
            // skipped first.
            if (!cluster->GetLink()) continue;
            AddInfluence(*cluster, ComputeVertexTransform(*cluster, mode, mesh, reference, time, pose),
                         blends);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = blends[i].Apply(points[i]);
    }
}

void ApplyShapes(const KFbxMesh& mesh, KTime time, std::span<KFbxVector4> points) {
    // Offsets are measured from the points as they came in, not as earlier shapes left them, so
    // shapes add up independently. From 0, targets 1 and 2 at 50 each give 0.5 + 1 = 1.5.
    const std::vector<KFbxVector4> unmoved(points.begin(), points.end());
    for (int shape = 0; shape < mesh.GetShapeCount(); ++shape) {
        KFCurve* channel = mesh.GetShapeChannel(shape);
        if (!channel || !mesh.GetShape(shape)) continue;
        const double weight = channel->Evaluate(time) / kFullShapeWeight;
        const std::span<const KFbxVector4> targets = mesh.GetShape(shape)->ControlPoints();
        for (std::size_t i = 0; i < std::min(points.size(), targets.size()); ++i) {
            points[i] += (targets[i] - unmoved[i]) * weight;
        }
    }
}

}  // namespace zntkit::loader
