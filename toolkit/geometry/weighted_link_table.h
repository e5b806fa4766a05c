#pragma once

#include <array>
#include <span>
#include <vector>

namespace zntkit {

struct KFbxWeightedLink {
    // The item on the other side, and the position of this link's twin among that item's links.
    int index;
    int twin;
    double weight;
};

// How the items of one set contribute to those of another. Each link is kept under both of its items, in the
// order of adding; a pair that is linked twice has two links. An item that is asked about must exist.
class KFbxWeightedLinkTable {
public:
    enum class Side { kSource = 0, kDestination = 1 };

    KFbxWeightedLinkTable(int source_count, int destination_count) { Reset(source_count, destination_count); }

    // Items without links.
    void Reset(int source_count, int destination_count);
    void Clear() { sides_ = {}; }

    int GetItemCount(Side side) const { return static_cast<int>(GetItems(side).size()); }
    std::span<const KFbxWeightedLink> GetLinks(Side side, int item) const { return GetItems(side)[item]; }
    int GetLinkCount(Side side, int item) const { return static_cast<int>(GetLinks(side, item).size()); }
    KFbxWeightedLink& GetLink(Side side, int item, int position) { return GetItems(side)[item][position]; }
    // The position of the item's first link to `other`, or -1.
    int FindLink(Side side, int item, int other) const;
    double GetWeightSum(Side side, int item, bool absolute) const;

    // Does nothing unless both items exist.
    void AddLink(int source, int destination, double weight);
    // Divides the weights of each item of the side by their sum, or zeroes them when that is 0. With
    // `absolute` they lose their signs first.
    void Normalize(Side side, bool absolute);

private:
    using Items = std::vector<std::vector<KFbxWeightedLink>>;

    Items& GetItems(Side side) { return sides_[static_cast<std::size_t>(side)]; }
    const Items& GetItems(Side side) const { return sides_[static_cast<std::size_t>(side)]; }

    std::array<Items, 2> sides_;
};

}  // namespace zntkit
