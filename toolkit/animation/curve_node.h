#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/animation/curve.h"
#include "toolkit/core/math/rotation.h"

namespace zntkit {

class KDataType;
struct KFCurveNodeNameRecord;

// How a channel's layers combine. Files store the numbers.
enum class KFCurveNodeLayerType : std::uint8_t {
    kPlain,          // Added.
    kTranslation,    // Added.
    kEulerRotation,  // Composed as rotations.
    kScaling,        // Multiplied.
    kQuaternion,     // The product of X, Y, Z, W.
};

// The most values that layers combine for one channel: those of a matrix.
inline constexpr int kMaxChannelValues = 16;
using ChannelValues = std::array<double, kMaxChannelValues>;

inline constexpr const char* kRootChannelName = "Defaults";
inline constexpr const char* kTransformChannelName = "Transform";
inline constexpr std::array<const char*, 3> kComponentChannelNames{"X", "Y", "Z"};

// What Clone gives a copy where the original has a curve.
enum class CloneCurves { kNone, kEmpty, kCopy };

// The X, Y and Z curves of the three transform channels.
struct TransformCurves {
    std::array<KFCurve*, 3> translation{}, rotation{}, scaling{};
};

struct ChannelReadOptions {
    bool defaults_only = false;  // No keys.
    bool create_missing = true;  // Otherwise a channel that matches no child is skipped.
    bool read_color = false;
};

// One named channel of an object's animation in one take: a curve, or components that have curves. Channels
// form a tree ("Defaults" / "Transform" / "T" / "X"). Above a channel may lie a chain of layers, trees of the
// same shape in ascending layer id; and another channel, its time warp, may give the time at which it is
// read.
//
// Values are passed depth-first: a channel's own, then its children's. An operation that fills a span drops
// the values that don't fit, leaves the slots it doesn't reach, and answers the part that it hasn't used.
class KFCurveNode {
public:
    explicit KFCurveNode(std::string_view name, std::string_view user_name, const KDataType* type,
                         KFCurveNodeLayerType layer_type, int layer_id);
    // A shell: an empty node that shares the source's names and has its settings.
    explicit KFCurveNode(KFCurveNode* source);
    static std::unique_ptr<KFCurveNode> CreateShell(KFCurveNode& source);
    KFCurveNode(const KFCurveNode&) = delete;
    KFCurveNode& operator=(const KFCurveNode&) = delete;
    ~KFCurveNode();

    // Drops the children, the curve, the layers and the time warp.
    void Clear();

    const char* GetName() const;
    const char* GetUserName() const;
    const KDataType* GetDataType() const;
    bool HasName(std::string_view name) const;
    // The rule by which paths find a channel: the node has the name, or the name is "T", "R" or "S" and the
    // node has that transform channel's data type, whatever it is called.
    bool AnswersTo(std::string_view name) const;
    // From now on this node has the other's names and data type, whichever of them is renamed.
    void SetNameRecord(KFCurveNode& other);

    // Children. Indices are checked; a search that finds nothing answers null or -1. A node that is searched
    // often keeps an index of its children and of its tree, so that the searches by name and by data type
    // don't grow with the number of channels.

    int GetCount() const { return static_cast<int>(children_.size()); }
    KFCurveNode* Get(int index) const {
        return index >= 0 && index < GetCount() ? children_[index].get() : nullptr;
    }
    std::span<const std::unique_ptr<KFCurveNode>> GetChildren() const { return children_; }
    KFCurveNode* GetParent() const { return parent_; }
    void SetParent(KFCurveNode* parent) { parent_ = parent; }
    // Both answer the child's index.
    int Add(std::unique_ptr<KFCurveNode> child);
    int AddSorted(std::unique_ptr<KFCurveNode> child);
    std::unique_ptr<KFCurveNode> Remove(int index);
    void Delete(int index);
    bool IsChild(const KFCurveNode* node, bool recursive) const;
    int FindIndex(const KFCurveNode* node) const;
    int FindIndexByName(std::string_view name) const;
    KFCurveNode* FindChildByDataType(const KDataType* type) const;
    // The first child that has both.
    KFCurveNode* FindChild(std::string_view name, const KDataType* type) const;
    // The first node below this one, depth first, that has the name.
    KFCurveNode* FindDescendantByName(std::string_view name) const;
    // The first node below this one, depth first, that has the data type, or that has none and the name. A
    // property's channel is found by this rule rather than by AnswersTo, so that a channel that another
    // property named "T" never stands in for the translation, nor the other way round.
    KFCurveNode* FindDescendantByDataType(const KDataType* type, std::string_view untyped_name) const;
    // Each step of a path such as "T/X" is searched depth-first, at any depth, for a node that answers to it.
    KFCurveNode* FindRecursive(std::string_view path) const;
    KFCurveNode* FindRecursiveByDataType(const KDataType* type) const;
    template <typename Predicate>
    KFCurveNode* FindDescendant(const Predicate& matches) const {
        for (const auto& child : children_) {
            if (matches(*child)) return child.get();
            if (KFCurveNode* found = child->FindDescendant(matches)) return found;
        }
        return nullptr;
    }
    // With `with_curve`, the child is given an empty curve if it has none.
    KFCurveNode* FindOrCreateChannel(std::string_view name, bool with_curve);
    // Nothing unless all nine exist.
    std::optional<TransformCurves> GetTransformCurves() const;

    // Curves.

    KFCurve* GetCurve() const { return curve_.get(); }
    // Hands back the old curve.
    std::unique_ptr<KFCurve> SetCurve(std::unique_ptr<KFCurve> curve);
    void ReplaceCurve(std::unique_ptr<KFCurve> curve) { SetCurve(std::move(curve)); }
    KFCurve& GetOrCreateCurve();
    // Gives every leaf a curve.
    void CreateMissingCurves();
    // The keys of the whole tree, and with `include_layers` of the layers above this node.
    int KeyGetCount(bool include_layers = false) const;
    // Widens the two times to hold every key of the tree and its layers. False, leaving them, without keys.
    bool GetAnimationInterval(KTime& start, KTime& stop) const;
    // The nearest key time of the tree strictly before or after `time`, or else `time` itself. A false entry
    // of the mask leaves that child out.
    KTime GetPreviousKeyTime(KTime time, std::span<const bool> channel_mask = {}) const;
    KTime GetNextKeyTime(KTime time, std::span<const bool> channel_mask = {},
                         bool include_layers = false) const;
    // Appends a key to every curve of the tree. With `unroll`, three angles first go through
    // MakeContinuousWithPreviousKey.
    std::span<const double> AddKeysAtTime(KTime time, std::span<const double> values, bool unroll = false);
    // Pastes the source tree's keys over this one's, keeping rotations continuous at the seams.
    void ReplaceSpan(const KFCurveNode& source, const KFCurveSpan& span);

    // Layers and time warps.

    KFCurveNode* GetTimeWarp() const { return time_warp_.get(); }
    std::shared_ptr<KFCurveNode> ShareTimeWarp() const { return time_warp_; }
    // A warp lives as long as a channel or a time-warp set holds it.
    void SetTimeWarp(std::shared_ptr<KFCurveNode> warp) { time_warp_ = std::move(warp); }
    KFCurveNode* GetLayer() const { return layer_.get(); }
    // Hands back the old layer, with those above it.
    std::unique_ptr<KFCurveNode> SetLayer(std::unique_ptr<KFCurveNode> layer);
    // The node of the base layer that this one stands for.
    KFCurveNode* GetLayerRoot() const { return layer_root_; }
    void SetLayerRoot(KFCurveNode* root) { layer_root_ = root; }
    // This node or the one above it that has the id.
    KFCurveNode* GetLayerNode(int layer_id);
    int GetLayerId() const { return layer_id_; }
    void SetLayerId(int layer_id) { layer_id_ = layer_id; }
    KFCurveNodeLayerType GetLayerType() const { return layer_type_; }
    // Going from three components to a quaternion adds "W"; going back to Euler angles deletes it.
    void SetLayerType(KFCurveNodeLayerType type, KFCurveNode* layer_root = nullptr);
    // Replaces the layers above this node by one that changes nothing.
    KFCurveNode* CreateLayer(int layer_id);
    // Inserts such a layer at its place in the chain, unless the id is taken.
    void AddLayer(int layer_id);
    // Fills the whole span with the values of a layer that changes nothing.
    void GetNeutralValues(std::span<double> out) const;

    // Rotation settings, which also go to the layers above.

    KgeRotationOrder GetRotationOrder() const { return rotation_order_; }
    void SetRotationOrder(KgeRotationOrder order);
    bool GetQuaternionInterpolation() const { return quaternion_interpolation_; }
    // Euler angles then pass from key to key through quaternions.
    void SetQuaternionInterpolation(bool on);

    // Copying.

    // Without layers and time warps. Shells aside, every node of the copy has the given layer id, or this
    // one's.
    std::unique_ptr<KFCurveNode> Clone(bool shell, CloneCurves curves, std::optional<int> layer_id = {});
    std::unique_ptr<KFCurveNode> CloneWithCurves(bool shell = false) {
        return Clone(shell, CloneCurves::kCopy);
    }
    // Copies, or moves, the curves of the nodes that both trees have, and brings the layers into line.
    void CopyFrom(KFCurveNode& source, bool move_curves);

    // Evaluation. Nothing here allocates.

    // With the time warp and the layers applied. A quaternion channel gives three Euler angles.
    std::span<double> Evaluate(std::span<double> out, KTime time, int* hint = nullptr,
                               bool use_cache = false);
    // Up to four values are remembered until another time is asked for or ClearCache is called.
    std::span<double> EvaluateWithCache(std::span<double> out, KTime time, int* hint = nullptr) {
        return Evaluate(out, time, hint, true);
    }
    // One layer alone, without the time warp.
    std::span<double> EvaluateLayer(std::span<double> out, KTime time, int layer_id, int* hint = nullptr);
    // The children of an Euler channel.
    std::span<double> EvaluateRotation(std::span<double> out, KTime time, int* hint = nullptr,
                                       bool use_cache = false);
    // The curves as they are.
    std::span<double> GetCurveValues(std::span<double> out, KTime time, int* hint = nullptr) const;
    void ClearCache(int layer_id = 0, bool include_upper_layers = true);
    bool IsCacheValid() const { return cache_.count > 0; }

    // Reading FBX files.

    // Reads the next "Channel" field that has a place under `parent`; null when there is none left.
    static KFCurveNode* FbxRetrieveChannel(KFbx& file, KFCurveNode& parent, ChannelReadOptions options = {});
    // The same for all that are left, in a time that is linear in their number.
    void FbxRetrieveChannels(KFbx& file, ChannelReadOptions options = {});
    // Reads the next "Channel" field as a tree of its own; null when there is none left.
    static std::unique_ptr<KFCurveNode> FbxRetrieveRoot(KFbx& file, ChannelReadOptions options = {});
    // Reads the block of the current field into this node. Always true.
    bool FbxRetrieve(KFbx& file, ChannelReadOptions options = {});
    // Reads the next "Channel" field into this node, which takes its name; false when there is none left.
    bool FbxRetrieveNamedChannel(KFbx& file, ChannelReadOptions options = {});
    // These three read single parts of the current block, for a reader that has entered it itself.
    void FbxRetrieveUserName(KFbx& file);
    void FbxRetrieveLayerInfo(KFbx& file, bool defaults_only);
    KFCurveNode* FbxRetrieveLayerChannel(KFbx& file, bool defaults_only);

private:
    struct Index;
    struct IndexDeleter {
        void operator()(Index* index) const;
    };
    struct Cache {
        std::array<double, 4> values{};
        KTime time;
        std::uint8_t count = 0;
        bool complete = false;  // Otherwise the caller's span may have cut the values short.
    };

    // The names in a record that this node may change or share.
    KFCurveNodeNameRecord& OwnNames();
    void Rename(std::string_view name);
    void SetUserName(std::string_view name);
    void FbxRetrieveLayerType(KFbx& file);
    void FbxRetrieveTimeWarp(KFbx& file);
    void InferLayerType(const KFbx& file);
    void InsertLayer(int layer_id);
    void CopyLayersFrom(KFCurveNode& source, bool move_curves);
    std::span<double> EvaluateUnlayered(std::span<double> out, KTime time, int* hint, bool use_cache);
    std::span<double> EvaluateLayered(std::span<double> out, KTime time, int* hint, bool use_cache);
    void StoreInCache(std::span<const double> values, KTime time, bool complete);
    // Null until the node has been searched often enough.
    Index* UseIndex() const;
    void DropIndex() const;
    template <class Part, class Indexed, class Plain>
    auto SearchIndexed(const Part& part, const Indexed& indexed, const Plain& plain) const;
    // Tells the indices of this node and of those above it that `child` was added or that children changed.
    void NoteChildAdded(KFCurveNode& child);
    void NoteChildrenChanged();
    // This node's name or data type changed, and with a shared record those of other nodes too.
    void NoteRenamed();

    std::shared_ptr<KFCurveNodeNameRecord> names_;
    std::vector<std::unique_ptr<KFCurveNode>> children_;
    std::unique_ptr<KFCurve> curve_;
    std::unique_ptr<KFCurveNode> layer_;
    std::shared_ptr<KFCurveNode> time_warp_;
    KFCurveNode* layer_root_ = this;
    KFCurveNode* parent_ = nullptr;
    // The node whose children hold this one, which the parent needn't be: AddSorted doesn't set that.
    KFCurveNode* holder_ = nullptr;
    int layer_id_ = 0;
    KgeRotationOrder rotation_order_ = KgeRotationOrder::kXYZ;
    KFCurveNodeLayerType layer_type_ = KFCurveNodeLayerType::kPlain;
    bool quaternion_interpolation_ = false;
    Cache cache_;
    mutable std::uint8_t searches_ = 0;
    mutable std::unique_ptr<Index, IndexDeleter> index_;
};

// The user name is the name; a time warp has none.
std::unique_ptr<KFCurveNode> KFCurveNodeCreate(std::string_view name, const KDataType* type = nullptr,
                                               KFCurveNodeLayerType layer_type = KFCurveNodeLayerType::kPlain,
                                               int layer_id = 0);

// The data type of the transform channel "T", "R" or "S"; null for any other name.
const KDataType* TransformChannelType(std::string_view name);

}  // namespace zntkit
