// Carrying skin weights over to new control points.
#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/core/numbers.h"
#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/weighted_link_table.h"

namespace zntkit {
namespace {

using Side = KFbxWeightedLinkTable::Side;

// What a converted cluster stores for one weight: the point's index and the weight itself, 12
// bytes with a 4-byte int and an 8-byte double.
constexpr std::int64_t kBytesPerClusterWeight = sizeof(int) + sizeof(double);

// The sums of one cluster at a time. Only the points that it touches are visited, however many there are.
class WeightSums {
public:
    // A negative count gives an empty array, and Add then ignores whatever it gets.
    explicit WeightSums(int point_count) : sums_(std::max(point_count, 0)) {}

    // The weight must not be negative.
    void Add(int point, double weight) {
        // A zero has to be dropped: the next line takes a sum of 0.0 to mean that the point is
        // new, so adding zeros would list it more than once.
        if (weight == 0.0 || !IsValidIndex(point, sums_.size())) return;
        // Since weights aren't negative, a sum that has left 0.0 doesn't return to it. Adding 0.25
        // and then 0.5 to a point lists it once, with 0.75.
        if (sums_[point] == 0.0) touched_.push_back(point);
        sums_[point] += weight;
    }

    void MoveInto(KFbxCluster& cluster) {
        // Puts the points in ascending order before the weights are collected, so that position i
        // of both lists belongs to the same point.
        std::sort(touched_.begin(), touched_.end());
        HookVector<double> weights;
        weights.reserve(touched_.size());
        // Setting just the touched sums back to zero readies the object for the next cluster
        // without clearing an array as long as the mesh has points.
        for (const int point : touched_)
            weights.push_back(std::exchange(sums_[point], 0.0));
        cluster.AdoptControlPoints(std::exchange(touched_, {}), std::move(weights));
    }

private:
    HookVector<double> sums_;
    HookVector<int> touched_;
};

// From each cluster to the points that it weights.
KFbxWeightedLinkTable FillClusterTable(std::span<KFbxCluster* const> clusters, int point_count) {
    KFbxWeightedLinkTable table(static_cast<int>(clusters.size()), point_count);
    for (int cluster = 0; cluster < table.GetItemCount(Side::kSource); ++cluster) {
        const std::span<const int> indices = clusters[cluster]->GetControlPointIndices();
        const std::span<const double> weights = clusters[cluster]->GetControlPointWeights();
        for (std::size_t i = 0; i < indices.size(); ++i)
            table.AddLink(cluster, indices[i], weights[i]);
    }
    return table;
}

// A new point gets the sum, over the old points it comes from, of the cluster's weight there times
// the link's weight. If a cluster weights two old points with 0.8 and 0.4, and a new point takes
// 0.5 of each, its weight is 0.4 + 0.2 = 0.6. The absolute value keeps to the rule of
// WeightSums::Add.
void ComputeClusterWeights(std::span<const KFbxWeightedLink> old_weights, const KFbxWeightedLinkTable& table,
                           WeightSums& sums) {
    for (const KFbxWeightedLink& old_point : old_weights) {
        for (const KFbxWeightedLink& new_point : table.GetLinks(Side::kSource, old_point.index))
            sums.Add(new_point.index, std::fabs(old_point.weight * new_point.weight));
    }
}

// Takes the stored matrices as they are, so the new cluster keeps the old binding pose. The link
// mode is left to the caller, which may have to change it.
void CopyBinding(const KFbxCluster& from, KFbxCluster& to) {
    to.SetLink(from.GetLink());
    to.SetAssociateModel(from.GetAssociateModel());
    to.SetUserData(from.GetUserDataID(), from.GetUserData());
    const KFbxCluster::Matrices& matrices = from.GetStoredMatrices();
    to.SetTransformMatrix(matrices.transform);
    to.SetTransformLinkMatrix(matrices.link);
    to.SetTransformAssociateModelMatrix(matrices.associate_model);
}

}  // namespace

std::vector<KFbxCluster*> KFbxMeshConverter::ListClusters(const KFbxSkin& skin) {
    std::vector<KFbxCluster*> clusters;
    for (KFbxCluster* cluster : skin.Sources<KFbxCluster>())
        clusters.push_back(cluster);
    return clusters;
}

// Counts one weight for each link of each weighted point, before any merging: a cluster on two
// points with 3 and 2 links counts 5, even if some lead to the same new point. The count is
// therefore an upper bound on what ConvertClusters stores.
bool KFbxMeshConverter::SpendOnClusters(const KFbxSkin& skin, const KFbxWeightedLinkTable& table) {
    std::int64_t weight_count = 0;
    for (const KFbxCluster* cluster : skin.Sources<KFbxCluster>()) {
        for (const int point : cluster->GetControlPointIndices()) {
            if (IsValidIndex(point, table.GetItemCount(Side::kSource)))
                weight_count += table.GetLinkCount(Side::kSource, point);
        }
    }
    return Spend(weight_count, kBytesPerClusterWeight);
}

// Normalizes `table` in place, so the caller's table is changed afterwards. The clusters returned
// are not connected to a skin yet.
std::vector<KFbxCluster*> KFbxMeshConverter::ConvertClusters(std::span<KFbxCluster* const> clusters,
                                                             int old_point_count, int new_point_count,
                                                             KFbxWeightedLinkTable& table) {
    if (clusters.empty()) return {};
    // The first cluster's mode decides for the whole skin.
    const KFbxClusterLinkMode mode = clusters.front()->GetLinkMode();
    const bool normalize = mode == KFbxClusterLinkMode::kNormalize;
    table.Normalize(Side::kDestination, true);
    // The destinations of this table serve as source positions in `table` later, hence the smaller
    // of the two counts.
    KFbxWeightedLinkTable old_weights =
        FillClusterTable(clusters, std::min(old_point_count, table.GetItemCount(Side::kSource)));
    // Has to span all clusters at once, since a point's total is spread over them. The weights are
    // then normalized already, which is why the new clusters get kTotalOne instead of kNormalize.
    if (normalize) old_weights.Normalize(Side::kDestination, true);

    std::vector<KFbxCluster*> converted;
    WeightSums sums(new_point_count);
    for (int index = 0; index < old_weights.GetItemCount(Side::kSource); ++index) {
        KFbxCluster* cluster = KFbxCluster::Create(manager_, "");
        // Skipping here leaves nothing behind in `sums`, which is filled only after the cluster
        // exists.
        if (!cluster) continue;
        CopyBinding(*clusters[index], *cluster);
        cluster->SetLinkMode(normalize ? KFbxClusterLinkMode::kTotalOne : mode);
        ComputeClusterWeights(old_weights.GetLinks(Side::kSource, index), table, sums);
        sums.MoveInto(*cluster);
        converted.push_back(cluster);
    }
    return converted;
}

void KFbxMeshConverter::ConvertSkins(const KFbxSkin& skin, KFbxMesh& mesh, KFbxWeightedLinkTable& table) {
    KFbxSkin* new_skin = skin.TypedClone(&mesh, CloneType::kShallow);
    // Checked before any cluster is converted, so that none is created without a skin to hold it.
    if (!new_skin) return;
    for (const KFbxCluster* cluster : ConvertClusters(ListClusters(skin), table.GetItemCount(Side::kSource),
                                                      mesh.GetControlPointsCount(), table)) {
        new_skin->ConnectSrcObject(cluster);
    }
}

}  // namespace zntkit
