/*
 * Keeps a link's two copies, one under its source and one under its destination, in step. AddLink
 * notes in each copy where the other lies, and Normalize follows that note to write a changed
 * weight to both. The positions hold because links are only appended, and Reset drops both sides
 * together.
 */
#include "toolkit/geometry/weighted_link_table.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/numbers.h"

namespace zntkit {

void KFbxWeightedLinkTable::Reset(int source_count, int destination_count) {
    sides_ = {Items(std::max(source_count, 0)), Items(std::max(destination_count, 0))};
}

int KFbxWeightedLinkTable::FindLink(Side side, int item, int other) const {
    const std::span<const KFbxWeightedLink> links = GetLinks(side, item);
    const auto found =
        std::find_if(links.begin(), links.end(), [other](const auto& link) { return link.index == other; });
    return found == links.end() ? -1 : static_cast<int>(found - links.begin());
}

double KFbxWeightedLinkTable::GetWeightSum(Side side, int item, bool absolute) const {
    double sum = 0.0;
    for (const KFbxWeightedLink& link : GetLinks(side, item))
        sum += absolute ? std::fabs(link.weight) : link.weight;
    return sum;
}

void KFbxWeightedLinkTable::AddLink(int source, int destination, double weight) {
    if (!IsValidIndex(source, GetItemCount(Side::kSource)) ||
        !IsValidIndex(destination, GetItemCount(Side::kDestination))) {
        return;
    }
    // Both counts are taken before either push, so they are the positions that the two new links
    // are about to get.
    const int source_position = GetLinkCount(Side::kSource, source);
    const int destination_position = GetLinkCount(Side::kDestination, destination);
    GetItems(Side::kSource)[source].push_back({destination, destination_position, weight});
    GetItems(Side::kDestination)[destination].push_back({source, source_position, weight});
}

// Weights 1 and -3 become 0.25 and 0.75 with `absolute` (sum 4), but -0.5 and 1.5 without it (sum
// -2). The sums of the other side change too.
void KFbxWeightedLinkTable::Normalize(Side side, bool absolute) {
    const Side other_side = side == Side::kSource ? Side::kDestination : Side::kSource;
    for (int item = 0; item < GetItemCount(side); ++item) {
        const double sum = GetWeightSum(side, item, absolute);
        for (KFbxWeightedLink& link : GetItems(side)[item]) {
            const double share = sum == 0.0 ? 0.0 : link.weight / sum;
            link.weight = absolute ? std::fabs(share) : share;
            GetLink(other_side, link.index, link.twin).weight = link.weight;
        }
    }
}

}  // namespace zntkit
