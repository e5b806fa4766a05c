#pragma once

#include <array>
#include <memory>
#include <vector>

namespace zntkit {

class KFbxNode;
class KFbxScene;

// Collects the nodes of a tree that CheckNode accepts, each before its children.
class KFbxNodeFinder {
public:
    virtual ~KFbxNodeFinder() = default;

    // Adds to what was found since the last Reset.
    const std::vector<KFbxNode*>& operator()(KFbxNode& root);
    virtual void Reset() = 0;

protected:
    virtual void Apply(KFbxNode& top);
    virtual bool CheckNode(KFbxNode& node) = 0;

    std::vector<KFbxNode*> found_;
};

// Finds the nodes that repeat the name of an earlier node, or whose geometry uses a material, texture or
// video that repeats the name of another.
class KFbxNodeFinderDuplicateName : public KFbxNodeFinder {
public:
    enum class Option { kNodeNames = 0, kMaterialNames = 1, kTextureNames = 2, kVideoNames = 3 };

    // With a scene, only the names that it has when the search starts count as taken, not those of the tree.
    explicit KFbxNodeFinderDuplicateName(const KFbxScene* scene = nullptr);
    ~KFbxNodeFinderDuplicateName() override;

    // At first only the names of nodes are checked.
    void SetOption(Option option, bool on) { options_[static_cast<std::size_t>(option)] = on; }
    // The nodes whose own name clashed.
    const std::vector<KFbxNode*>& GetNodeList() const { return clashing_nodes_; }
    void Reset() override;

protected:
    bool CheckNode(KFbxNode& node) override;

private:
    struct TakenNames;

    bool IsOn(Option option) const { return options_[static_cast<std::size_t>(option)]; }
    bool CheckNodeName(KFbxNode& node);
    bool CheckMaterials(const KFbxNode& node);
    bool CheckTexturesAndVideos(const KFbxNode& node);

    const KFbxScene* scene_;
    std::array<bool, 4> options_{true, false, false, false};
    std::vector<KFbxNode*> clashing_nodes_;
    // Absent until the first node is checked.
    std::unique_ptr<TakenNames> taken_;
};

}  // namespace zntkit
