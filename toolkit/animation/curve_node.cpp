// The channel tree: names, children, curves, layers and copies.
#include "toolkit/animation/curve_node.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "toolkit/animation/transform_channels.h"
#include "toolkit/core/lasting.h"
#include "toolkit/object/legacy/data_type.h"

namespace zntkit {

// One record may serve several nodes. A node and the shells made from it share it on purpose, so a
// new name given to one shows in all of them.
struct KFCurveNodeNameRecord {
    std::string name;
    std::string user_name;
    const KDataType* data_type;
};

namespace {

using NameRecordPtr = std::shared_ptr<KFCurveNodeNameRecord>;

KFCurveNodeNameRecord CommonRecord(const TransformChannelNames& names) {
    return {names.channel, names.channel, names.type};
}

// Nearly every channel of a scene has one of a few names.
auto MakeCommonRecords() {
    const auto& [translation, rotation, scaling] = kTransformChannels;
    return std::to_array<KFCurveNodeNameRecord>({
        {"X", "X", nullptr},
        {"Y", "Y", nullptr},
        {"Z", "Z", nullptr},
        CommonRecord(translation),
        CommonRecord(rotation),
        CommonRecord(scaling),
        {kTransformChannelName, kTransformChannelName, nullptr},
        {kRootChannelName, kRootChannelName, nullptr},
    });
}

// The common records are never changed, and are pointed to without being owned, which costs neither an
// allocation nor a count that threads would contend for.
NameRecordPtr MakeNameRecord(std::string_view name, std::string_view user_name, const KDataType* type) {
    static Lasting<decltype(MakeCommonRecords())> common{MakeCommonRecords()};
    for (KFCurveNodeNameRecord& record : *common) {
        // The pointer gets an empty owner, so its use_count() is 0 although it points to a record;
        // OwnNames recognizes a common record by that. The type must match too: an "X" with a data
        // type gets a record of its own, as does a node whose user name differs from its name.
        if (record.data_type == type && record.name == name && name == user_name)
            return {NameRecordPtr(), &record};
    }
    return std::make_shared<KFCurveNodeNameRecord>(
        KFCurveNodeNameRecord{std::string(name), std::string(user_name), type});
}

// Looks at direct children in order and gives the first match, or -1.
template <typename Predicate>
int FindChildIndex(const KFCurveNode& node, const Predicate& matches) {
    for (int i = 0; i < node.GetCount(); ++i) {
        if (matches(*node.Get(i))) return i;
    }
    return -1;
}

// Succeeds only when all three components have a curve. If the channel isn't found, `curves` stays
// as it came in, so the caller must pass null pointers.
bool GetComponentCurves(const KFCurveNode& root, std::string_view name, std::array<KFCurve*, 3>& curves) {
    const KFCurveNode* channel = root.FindRecursive(name);
    for (std::size_t i = 0; channel && i < curves.size(); ++i) {
        const KFCurveNode* component = channel->FindRecursive(kComponentChannelNames[i]);
        curves[i] = component ? component->GetCurve() : nullptr;
    }
    return curves[0] && curves[1] && curves[2];
}

// A child past the end of the mask counts as included, so an empty mask lets every child through.
// With the mask {true, false}, child 1 is left out and child 2 is in.
bool IsMaskedIn(std::span<const bool> mask, int index) {
    return std::cmp_greater_equal(index, mask.size()) || mask[index];
}

void MakeNeutralCopy(KFCurve* copy, const KFCurve* original, double neutral_value) {
    // Clone makes a curve only where the original has one, so past this test `original` isn't
    // null.
    if (!copy) return;
    copy->SetValue(static_cast<float>(neutral_value));
    copy->SetColor(original->GetColor());
}

}  // namespace

std::unique_ptr<KFCurveNode> KFCurveNodeCreate(std::string_view name, const KDataType* type,
                                               KFCurveNodeLayerType layer_type, int layer_id) {
    return std::make_unique<KFCurveNode>(name, type == &KDataTypeTimeWarp ? "" : name, type, layer_type,
                                         layer_id);
}

const KDataType* TransformChannelType(std::string_view name) {
    const TransformChannelNames* names = TransformChannelNamed(name);
    return names ? names->type : nullptr;
}

KFCurveNode::KFCurveNode(std::string_view name, std::string_view user_name, const KDataType* type,
                         KFCurveNodeLayerType layer_type, int layer_id)
    : names_(MakeNameRecord(name, user_name, type)), layer_id_(layer_id), layer_type_(layer_type) {}

// Makes a shell: it shares the name record and copies the settings and cache, but takes no
// children, curve or layers, nor the layer id. `source` can't be const, since sharing may first
// give it a record of its own.
KFCurveNode::KFCurveNode(KFCurveNode* source)
    : rotation_order_(source->rotation_order_),
      layer_type_(source->layer_type_),
      quaternion_interpolation_(source->quaternion_interpolation_),
      cache_(source->cache_) {
    SetNameRecord(*source);
}

std::unique_ptr<KFCurveNode> KFCurveNode::CreateShell(KFCurveNode& source) {
    return std::make_unique<KFCurveNode>(&source);
}

KFCurveNode::~KFCurveNode() {
    Clear();
}

void KFCurveNode::Clear() {
    // Reported while the children still exist, and not at all when there are none.
    if (!children_.empty()) NoteChildrenChanged();
    // Destroys the children from last to first; std::vector::clear promises no order.
    while (!children_.empty()) {
        children_.pop_back();
    }
    curve_.reset();
    layer_.reset();
    // The name, layer id, layer type and rotation settings survive, so the node can be filled
    // again, now as its own layer root.
    layer_root_ = this;
    time_warp_.reset();
    cache_ = {};
}

const char* KFCurveNode::GetName() const {
    return names_->name.c_str();
}

const char* KFCurveNode::GetUserName() const {
    return names_->user_name.c_str();
}

const KDataType* KFCurveNode::GetDataType() const {
    return names_->data_type;
}

bool KFCurveNode::HasName(std::string_view name) const {
    return names_->name == name;
}

// A node whose type belongs to a standard transform channel answers to that channel's name even
// after it was renamed.
bool KFCurveNode::AnswersTo(std::string_view name) const {
    const KDataType* type = TransformChannelType(name);
    return HasName(name) || (type && GetDataType() == type);
}

// Must be called before any write to the names. A common record is replaced by a private copy; a
// counted one is changed in place, even when shells share it.
KFCurveNodeNameRecord& KFCurveNode::OwnNames() {
    if (names_.use_count() == 0) names_ = std::make_shared<KFCurveNodeNameRecord>(*names_);
    return *names_;
}

void KFCurveNode::SetNameRecord(KFCurveNode& other) {
    // Makes sure both nodes end up with a counted record. If they shared a common one, the first
    // rename would give one node a private copy and the two would drift apart.
    other.OwnNames();
    // Compared before the pointer is replaced. `names_` is still null when the shell constructor
    // calls this, and a change of the user name alone doesn't count.
    const bool renamed =
        names_ && (names_->name != other.names_->name || names_->data_type != other.names_->data_type);
    names_ = other.names_;
    if (renamed && holder_) holder_->NoteChildrenChanged();
}

void KFCurveNode::Rename(std::string_view name) {
    // The test spares a common record from being copied when the name stays the same. The user
    // name is set either way, so it loses any text of its own.
    if (!HasName(name)) {
        OwnNames().name = name;
        NoteRenamed();
    }
    SetUserName(name);
}

void KFCurveNode::SetUserName(std::string_view name) {
    if (names_->user_name != name) OwnNames().user_name = name;
}

int KFCurveNode::Add(std::unique_ptr<KFCurveNode> child) {
    constexpr std::size_t kUsualChildCount = 3;
    if (children_.empty()) children_.reserve(kUsualChildCount);
    children_.push_back(std::move(child));
    children_.back()->SetParent(this);
    children_.back()->holder_ = this;
    NoteChildAdded(*children_.back());
    return GetCount() - 1;
}

int KFCurveNode::AddSorted(std::unique_ptr<KFCurveNode> child) {
    // Relies on the children being in name order already. A child goes in front of those with an
    // equal name: adding B to A, B, C gives index 1.
    const auto later = std::find_if(children_.begin(), children_.end(), [&](const auto& other) {
        return other->names_->name >= child->names_->name;
    });
    const auto inserted = children_.insert(later, std::move(child));
    (*inserted)->holder_ = this;
    NoteChildrenChanged();
    return static_cast<int>(inserted - children_.begin());
}

// Ownership passes to the caller. The child is cut off from its parent and holder, so it can
// outlive this node or be added elsewhere.
std::unique_ptr<KFCurveNode> KFCurveNode::Remove(int index) {
    if (!Get(index)) return nullptr;
    std::unique_ptr<KFCurveNode> child = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    child->SetParent(nullptr);
    child->holder_ = nullptr;
    NoteChildrenChanged();
    return child;
}

void KFCurveNode::Delete(int index) {
    // The returned pointer is dropped at once, which destroys the child and everything below it.
    Remove(index);
}

// Compares addresses, not names.
bool KFCurveNode::IsChild(const KFCurveNode* node, bool recursive) const {
    if (!recursive) return FindIndex(node) >= 0;
    return FindDescendant([&](const KFCurveNode& other) { return &other == node; }) != nullptr;
}

int KFCurveNode::FindIndex(const KFCurveNode* node) const {
    return FindChildIndex(*this, [&](const KFCurveNode& child) { return &child == node; });
}

KFCurveNode* KFCurveNode::FindRecursive(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Only the one node found for the head is searched further. For "A/X", if that A has no X
    // below it the result is null, even when another A has one.
    KFCurveNode* found = FindDescendant([&](const KFCurveNode& node) { return node.AnswersTo(head); });
    if (!found || slash == std::string_view::npos) return found;
    // A trailing slash is ignored: "A/" finds the same node as "A".
    return slash + 1 == path.size() ? found : found->FindRecursive(path.substr(slash + 1));
}

KFCurveNode* KFCurveNode::FindRecursiveByDataType(const KDataType* type) const {
    return FindDescendant([&](const KFCurveNode& node) { return node.GetDataType() == type; });
}

KFCurveNode* KFCurveNode::FindOrCreateChannel(std::string_view name, bool with_curve) {
    KFCurveNode* child = Get(FindIndexByName(name));
    if (!child) child = Get(Add(KFCurveNodeCreate(name)));
    // Applies to a child that was already there as well, if it has no curve yet.
    if (with_curve) child->GetOrCreateCurve();
    return child;
}

std::optional<TransformCurves> KFCurveNode::GetTransformCurves() const {
    TransformCurves curves;
    const auto& [translation, rotation, scaling] = kTransformChannels;
    // All nine curves are needed; a single missing one gives no result.
    if (GetComponentCurves(*this, translation.channel, curves.translation) &&
        GetComponentCurves(*this, rotation.channel, curves.rotation) &&
        GetComponentCurves(*this, scaling.channel, curves.scaling)) {
        return curves;
    }
    return std::nullopt;
}

std::unique_ptr<KFCurve> KFCurveNode::SetCurve(std::unique_ptr<KFCurve> curve) {
    // The old curve goes to the caller, who may keep it or let it be destroyed. Null takes the
    // curve away.
    return std::exchange(curve_, std::move(curve));
}

KFCurve& KFCurveNode::GetOrCreateCurve() {
    if (!curve_) curve_ = KFCurve::Create();
    return *curve_;
}

void KFCurveNode::CreateMissingCurves() {
    // Only a node without children gets a curve here; one that groups others is left as it is.
    if (children_.empty()) GetOrCreateCurve();
    for (const auto& child : children_) {
        child->CreateMissingCurves();
    }
}

int KFCurveNode::KeyGetCount(bool include_layers) const {
    // The sum is kept in 64 bits and limited to int at the end, so huge trees don't overflow it.
    std::int64_t count = curve_ ? curve_->KeyGetCount() : 0;
    for (const auto& child : children_) {
        // Children are counted without their layers; the layer below brings in its own tree and
        // the layers above it.
        count += child->KeyGetCount(false);
    }
    if (include_layers && layer_) count += layer_->KeyGetCount(true);
    return SaturatingCast<int>(count);
}

// Only ever widens the interval passed in, so start it with the latest time as `start` and the
// earliest as `stop` to get the keys' own range. Without keys both stay unchanged.
bool KFCurveNode::GetAnimationInterval(KTime& start, KTime& stop) const {
    bool found = curve_ && curve_->KeyGetCount() > 0;
    if (found) {
        start = std::min(start, curve_->GetKeys().front().GetTime());
        stop = std::max(stop, curve_->GetKeys().back().GetTime());
    }
    for (const auto& child : children_) {
        // `|=` calls every child. With `||` the search would end at the first child with keys and
        // leave the interval too narrow.
        found |= child->GetAnimationInterval(start, stop);
    }
    if (layer_) found |= layer_->GetAnimationInterval(start, stop);
    return found;
}

KTime KFCurveNode::GetPreviousKeyTime(KTime time, std::span<const bool> channel_mask) const {
    // `time` itself stands for "none found yet" and is also the result when no key is earlier. A
    // child without an earlier key returns it too, and the strict comparison below discards that.
    KTime nearest = time;
    const auto consider = [&](KTime key) {
        if (key < time && (nearest == time || key > nearest)) nearest = key;
    };
    // The key before the first one at or after `time` is the last earlier one. With keys at 1, 3
    // and 5 and time 3, `next` is 1 and key 0 is considered.
    if (const int next = curve_ ? curve_->KeyFindAtOrAfter(time) : 0; next > 0) {
        consider(curve_->KeyGetTime(next - 1));
    }
    for (int i = 0; i < GetCount(); ++i) {
        // The mask selects among this node's own children and isn't handed down to them.
        if (IsMaskedIn(channel_mask, i)) consider(children_[i]->GetPreviousKeyTime(time));
    }
    return nearest;
}

KTime KFCurveNode::GetNextKeyTime(KTime time, std::span<const bool> channel_mask, bool include_layers) const {
    KTime nearest = time;
    const auto consider = [&](KTime key) {
        if (key > time && (nearest == time || key < nearest)) nearest = key;
    };
    if (curve_) {
        // Keys at `time` are skipped: with keys at 1, 3 and 5 and time 3, `next` is 2, the key at
        // 5.
        if (const int next = curve_->KeyFindAfter(time); next < curve_->KeyGetCount()) {
            consider(curve_->KeyGetTime(next));
        }
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (IsMaskedIn(channel_mask, i)) consider(children_[i]->GetNextKeyTime(time));
    }
    // A layer made by InsertLayer has the same children in the same order, so the mask fits it
    // too.
    if (include_layers && layer_) consider(layer_->GetNextKeyTime(time, channel_mask, true));
    return nearest;
}

std::unique_ptr<KFCurveNode> KFCurveNode::SetLayer(std::unique_ptr<KFCurveNode> layer) {
    // The whole chain is exchanged: the layer returned still owns the ones above it.
    return std::exchange(layer_, std::move(layer));
}

KFCurveNode* KFCurveNode::GetLayerNode(int layer_id) {
    KFCurveNode* node = this;
    // Ids rise along the chain, so the search can stop at the first one that isn't lower. With ids
    // 0, 2 and 5, looking for 3 stops at 5 and gives null.
    while (node && node->layer_id_ < layer_id) {
        node = node->GetLayer();
    }
    return node && node->layer_id_ == layer_id ? node : nullptr;
}

void KFCurveNode::SetLayerType(KFCurveNodeLayerType type, KFCurveNode* layer_root) {
    constexpr int kWIndex = 3;
    if (type == layer_type_) return;
    // A quaternion needs a fourth child, W. It is added only to exactly three children, and
    // deleted only on the way from quaternion to Euler with exactly four.
    if (type == KFCurveNodeLayerType::kQuaternion && GetCount() == kWIndex) {
        auto w = KFCurveNodeCreate("W", &KDataTypeNumber, KFCurveNodeLayerType::kPlain, layer_id_);
        w->GetOrCreateCurve();
        if (layer_root) w->SetLayerRoot(layer_root);
        Add(std::move(w));
    } else if (type == KFCurveNodeLayerType::kEulerRotation &&
               layer_type_ == KFCurveNodeLayerType::kQuaternion && GetCount() == kWIndex + 1) {
        Delete(kWIndex);
    }
    // Set last, because the test for deleting W reads the old type.
    layer_type_ = type;
}

KFCurveNode* KFCurveNode::CreateLayer(int layer_id) {
    InsertLayer(layer_id);
    // InsertLayer has hung the former layers above the new one; they are destroyed here, so the
    // new layer is the top.
    layer_->layer_.reset();
    return GetLayer();
}

// Puts a layer directly above this node, below any it already has. The id isn't checked, so the
// caller must keep the ids rising.
void KFCurveNode::InsertLayer(int layer_id) {
    auto layer = Clone(false, CloneCurves::kEmpty, layer_id);
    ChannelValues neutral;
    GetNeutralValues(neutral);
    // The new curves hold the value that changes nothing, such as 1 for scaling. This reaches the
    // node's own curve and those of its direct children.
    MakeNeutralCopy(layer->GetCurve(), GetCurve(), neutral[0]);
    for (int i = 0; i < GetCount(); ++i) {
        MakeNeutralCopy(layer->Get(i)->GetCurve(), Get(i)->GetCurve(),
                        neutral[std::min(i, kMaxChannelValues - 1)]);
    }
    // The old chain must move over before `layer_` is overwritten, or it would be destroyed.
    layer->layer_ = std::move(layer_);
    layer_ = std::move(layer);
}

void KFCurveNode::AddLayer(int layer_id) {
    if (layer_id == layer_id_ || layer_id == 0) return;
    KFCurveNode* below = this;
    // Stops at the last layer with a lower id. Adding 3 to layers 1 and 4 stops at 1 and inserts
    // the new one between them; an existing 3 would be left alone.
    while (below->layer_ && below->layer_->layer_id_ < layer_id) {
        below = below->GetLayer();
    }
    if (!below->layer_ || below->layer_->layer_id_ != layer_id) below->InsertLayer(layer_id);
}

void KFCurveNode::GetNeutralValues(std::span<double> out) const {
    std::fill(out.begin(), out.end(), layer_type_ == KFCurveNodeLayerType::kScaling ? 1.0 : 0.0);
    // The identity quaternion is 0, 0, 0, 1. The size test allows callers that ask for three
    // values or fewer.
    if (layer_type_ == KFCurveNodeLayerType::kQuaternion && out.size() > 3) out[3] = 1.0;
}

void KFCurveNode::SetRotationOrder(KgeRotationOrder order) {
    // All layers from this one up must agree on the order.
    for (KFCurveNode* node = this; node; node = node->GetLayer()) {
        node->rotation_order_ = order;
    }
}

void KFCurveNode::SetQuaternionInterpolation(bool on) {
    for (KFCurveNode* node = this; node; node = node->GetLayer()) {
        node->quaternion_interpolation_ = on;
    }
    layer_root_->ClearCache();
}

// Copies this node and its children but not its layers. Without an id the copy keeps this node's
// own, and the children get the same id as their parent; a shell doesn't take it.
std::unique_ptr<KFCurveNode> KFCurveNode::Clone(bool shell, CloneCurves curves, std::optional<int> layer_id) {
    const int id = layer_id.value_or(layer_id_);
    auto copy = shell ? CreateShell(*this)
                      : std::make_unique<KFCurveNode>(names_->name, names_->user_name, GetDataType(),
                                                      layer_type_, id);
    copy->rotation_order_ = rotation_order_;
    copy->quaternion_interpolation_ = quaternion_interpolation_;
    // A copy on a layer belongs to the same stack and so shares its root. Shells and copies for id
    // 0 keep the root they were constructed with.
    if (!shell && id != 0) copy->layer_root_ = layer_root_;
    if (curve_ && curves != CloneCurves::kNone) {
        // `kEmpty` still gives a curve wherever the original has one, so the copy has the same
        // shape without the keys.
        copy->curve_ = curves == CloneCurves::kCopy ? curve_->CloneSpan() : KFCurve::Create();
    }
    for (const auto& child : children_) {
        copy->Add(child->Clone(shell, curves, id));
    }
    return copy;
}

void KFCurveNode::CopyFrom(KFCurveNode& source, bool move_curves) {
    // Moving a node's curve onto itself would take it away first.
    if (&source == this) return;
    cache_ = source.cache_;
    if (source.curve_ && move_curves) {
        // Moving leaves the source without a curve. If the source has none, this node's curve
        // stays untouched.
        ReplaceCurve(std::move(source.curve_));
    } else if (source.curve_) {
        GetOrCreateCurve().CopyFrom(*source.curve_);
    }
    // Comes before the children, since it may add or delete W and so change which of them pair up.
    SetLayerType(source.layer_type_);
    // Children are paired by position, not by name, and extra ones on either side are left alone.
    for (int i = 0; i < std::min(GetCount(), source.GetCount()); ++i) {
        children_[i]->CopyFrom(*source.children_[i], move_curves);
    }
    CopyLayersFrom(source, move_curves);
}

void KFCurveNode::CopyLayersFrom(KFCurveNode& source, bool move_curves) {
    if (!source.layer_) {
        // Without layers in the source, all of this node's go. The recursion ends here too,
        // dropping those above the source's top layer.
        layer_.reset();
        return;
    }
    const int id = source.layer_->layer_id_;
    while (layer_ && layer_->layer_id_ < id) {
        SetLayer(layer_->SetLayer(nullptr));
        if (!layer_) return;
    }
    // If the next layer here has a higher id, a new one is put in below it.
    if (!layer_ || layer_->layer_id_ != id) InsertLayer(id);
    // CopyFrom calls this method again for that layer, which walks both chains upward together.
    layer_->CopyFrom(*source.layer_, move_curves);
}

}  // namespace zntkit
