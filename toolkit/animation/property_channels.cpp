// Keeping an object's animatable properties and the channels of its takes in step.
#include <algorithm>

#include "toolkit/animation/curve_node.h"
#include "toolkit/animation/take_node_container.h"
#include "toolkit/animation/transform_channels.h"
#include "toolkit/object/legacy/data_type.h"

namespace zntkit {
namespace {

// Indexed by component, counted along the rows: component 10 is row 2, column 2 and has the name
// "A".
constexpr std::string_view kMatrixComponentNames = "0123456789ABCDEF";

// The properties other than the transform's whose channels have a data type. Each channel is named after its
// property.
struct TypedChannel {
    std::string_view property;
    const KDataType* type;
    KFCurveNodeLayerType layer_type;
};

constexpr TypedChannel kTypedChannels[] = {
    {"Visibility", &KDataTypeVisibility, KFCurveNodeLayerType::kTranslation},
    {"IK Reach Translation", &KDataTypeIKReachTranslation, KFCurveNodeLayerType::kTranslation},
    {"IK Reach Rotation", &KDataTypeIKReachRotation, KFCurveNodeLayerType::kTranslation},
};

const TypedChannel* FindTypedChannel(std::string_view property) {
    for (const TypedChannel& typed : kTypedChannels) {
        if (typed.property == property) return &typed;
    }
    return nullptr;
}

// A file may name a property like one of the transform's channels. This data type tells its channel from
// those.
const KDataType* DistinguishingType(std::string_view property) {
    return property == kTransformChannelName || TransformChannelType(property) ? &KDataTypeNumber : nullptr;
}

// A property with a distinguishing type, or with a one-letter name, is looked up among the root's
// children alone. Other names are searched for in the whole tree.
KFCurveNode* FindChannelNamedAfter(const KFCurveNode& root, std::string_view property) {
    // Deeper in the tree, a one-letter name is the component of some other property.
    const KDataType* type = DistinguishingType(property);
    if (type || property.size() == 1) return root.FindChild(property, type);
    return root.FindDescendantByName(property);
}

KFCurveNode* FindChannel(const KFCurveNode* root, const KFbxPropertyHandle& property) {
    if (!root || !property.IsValid()) return nullptr;
    const std::string_view name = property.GetName();
    // The transform's properties have channels under other names, so they are found by data type
    // and channel name together.
    const TransformChannelNames* transform = TransformChannelOfProperty(name);
    if (!transform) return FindChannelNamedAfter(*root, name);
    return root->FindDescendantByDataType(transform->type, transform->channel);
}

KFCurveNode& Append(KFCurveNode& parent, std::unique_ptr<KFCurveNode> child) {
    return *parent.Get(parent.Add(std::move(child)));
}

// Must place and type a channel just as FindChannel looks it up. If the two disagreed, each call
// of CreatePropertyChannel would miss the existing channel and append another. Channels of the
// transform share one parent, made when the first of them is needed.
KFCurveNode& AddChannel(KFCurveNode& root, std::string_view property) {
    if (const TransformChannelNames* transform = TransformChannelOfProperty(property)) {
        KFCurveNode* parent = root.FindChild(kTransformChannelName, nullptr);
        if (!parent) parent = &Append(root, KFCurveNodeCreate(kTransformChannelName));
        return Append(*parent, KFCurveNodeCreate(transform->channel, transform->type, transform->layer_type));
    }
    if (const TypedChannel* typed = FindTypedChannel(property))
        return Append(root, KFCurveNodeCreate(property, typed->type, typed->layer_type));
    return Append(root, KFCurveNodeCreate(property, DistinguishingType(property)));
}

// The curves that hold a property's value: 1, 3 or 16.
int CountCurves(const KFbxPropertyHandle& property) {
    switch (KFbxPropertyHandle::GetValueCategory(property.GetDataType())) {
        case ValueCategory::kColor:
        case ValueCategory::kVector: return 3;
        case ValueCategory::kMatrix: return kMaxChannelValues;
        default: return 1;
    }
}

// Components must be asked for in order, since a missing one is appended.
KFCurve& GetOrCreateCurve(KFCurveNode& channel, int component, int curve_count) {
    // A single value lives on the channel itself, without a child.
    if (curve_count == 1) return channel.GetOrCreateCurve();
    if (KFCurveNode* child = channel.Get(component)) return child->GetOrCreateCurve();
    // With three curves, component 1 takes the second of the component names; with sixteen,
    // component 10 is named "A".
    const std::string_view name =
        curve_count == 3 ? kComponentChannelNames[component] : kMatrixComponentNames.substr(component, 1);
    return Append(channel, KFCurveNodeCreate(name)).GetOrCreateCurve();
}

template <typename Tuple>
ChannelValues ToChannelValues(const Tuple& tuple) {
    // Entries beyond the tuple's length stay zero. The tuple must not be longer than the array,
    // since the copy has no bounds check.
    ChannelValues values{};
    std::copy(tuple.begin(), tuple.end(), values.begin());
    return values;
}

// Turns a property's value into curve values, and WriteComponent goes the other way for one
// component. Times are expressed in seconds, and a kind not listed here reads as all zeros.
ChannelValues ReadComponents(const KFbxPropertyHandle& property) {
    switch (property.GetValueKind()) {
        case eValueBool: return {property.Get<bool>() ? 1.0 : 0.0};
        case eValueInt: return {static_cast<double>(property.Get<int>())};
        case eValueEnum: {
            int index = 0;
            property.Get(&index, eValueEnum);
            return {static_cast<double>(index)};
        }
        case eValueFloat: return {property.Get<float>()};
        case eValueDouble: return {property.Get<double>()};
        case eValueTime: return {property.Get<KTime>().GetSecondDouble()};
        case eValueDouble3: return ToChannelValues(property.Get<KFbxDouble3>());
        case eValueDouble4: return ToChannelValues(property.Get<KFbxDouble4>());
        case eValueMatrix44: {
            const auto matrix = property.Get<KFbxDouble44>();
            ChannelValues values;
            for (int i = 0; i < kMaxChannelValues; ++i) {
                // Component 6 is row 1, column 2. WriteComponent must use the same layout.
                values[i] = matrix[i / 4][i % 4];
            }
            return values;
        }
        default: return {};
    }
}

template <typename Tuple>
void WriteTupleComponent(const KFbxPropertyHandle& property, int component, double value) {
    // The property is set as a whole, so the tuple is read first to keep the other components. An
    // index outside the tuple changes nothing.
    Tuple tuple = property.Get<Tuple>();
    if (!IsValidIndex(component, tuple.size())) return;
    tuple[component] = value;
    property.Set(tuple);
}

void WriteComponent(const KFbxPropertyHandle& property, int component, float value) {
    switch (const KFbxValueKind kind = property.GetValueKind()) {
        // Only a curve value of exactly 1 means true; 0.5 gives false.
        case eValueBool: property.Set(value == 1.0f); break;
        case eValueInt:
        case eValueEnum: {
            // A plain cast of a float beyond the range of int would be undefined behavior.
            const int whole = SaturatingCast<int>(value);
            property.Set(&whole, kind);
            break;
        }
        case eValueFloat: property.Set(value); break;
        case eValueDouble: property.Set(double{value}); break;
        case eValueTime: property.Set(KTime::FromSeconds(value)); break;
        case eValueDouble3: WriteTupleComponent<KFbxDouble3>(property, component, value); break;
        case eValueDouble4: WriteTupleComponent<KFbxDouble4>(property, component, value); break;
        case eValueMatrix44: {
            if (!IsValidIndex(component, kMaxChannelValues)) break;
            auto matrix = property.Get<KFbxDouble44>();
            matrix[component / 4][component % 4] = value;
            property.Set(matrix);
            break;
        }
        default: break;
    }
}

}  // namespace

KFCurveNode* KFbxTakeNodeContainer::FindCurrentPropertyChannel(const KFbxPropertyHandle& property) const {
    return FindChannel(PeekRoot(current_take_), property);
}

KFCurveNode* KFbxTakeNodeContainer::FindPropertyCurveNode(const KFbxPropertyHandle& property,
                                                          const char* take_name) {
    if (Takes().empty()) return nullptr;
    // Without a name, the scene's take is searched.
    return FindChannel(PeekRoot(FindTakeIndex(take_name ? take_name : GetSceneTakeName())), property);
}

KFCurveNode* KFbxTakeNodeContainer::CreatePropertyCurveNode(const KFbxPropertyHandle& property,
                                                            const char* take_name) {
    if (!take_name) take_name = GetSceneTakeName();
    if (!take_name) return nullptr;
    // The take has to exist before the next call, which skips a name it can't find. A property
    // that isn't animatable gets no new channel, so the result can still be null.
    if (FindTakeIndex(take_name) == kNoTake) CreateTakeNode(take_name);
    CreatePropertyChannelInTakes(property, take_name);
    return FindPropertyCurveNode(property, take_name);
}

KFCurve* KFbxTakeNodeContainer::FindPropertyCurve(const KFbxPropertyHandle& property, const char* channel,
                                                  const char* take_name) {
    const KFCurveNode* node = FindPropertyCurveNode(property, take_name);
    // Without a channel name the answer is the node's own curve. That suits a property with a
    // single value; the curves of a vector or matrix sit in child nodes and have to be named.
    if (node && channel) node = node->FindRecursive(channel);
    return node ? node->GetCurve() : nullptr;
}

std::vector<double> KFbxTakeNodeContainer::EvaluatePropertyChannels(const KFbxPropertyHandle& property,
                                                                    KTime time) {
    KFCurveNode* channel = FindPropertyCurveNode(property, nullptr);
    if (!channel) return {};
    ChannelValues values;
    const std::span<double> unused = channel->Evaluate(values, time);
    // Evaluate hands back the part of the array it didn't fill. If 13 of the 16 entries are
    // unused, the first three are returned.
    return {values.begin(), values.end() - unused.size()};
}

// Can be called again for a property that already has a channel: the channel is reused and its
// curves take the property's present value. A property without the animatable flag is left alone,
// and so is a missing take.
void KFbxTakeNodeContainer::CreatePropertyChannel(const KFbxPropertyHandle& property, KFbxTakeNode* take) {
    if (!take || !property.GetFlag(PropertyFlag::kAnimatable)) return;
    property.ModifyFlag(PropertyFlag::kAnimated, true);
    KFCurveNode* root = take->GetKFCurveNode();
    KFCurveNode* channel = FindChannel(root, property);
    if (!channel) channel = &AddChannel(*root, property.GetName());
    SetDefaultsFromProperty(*channel, property);

    // Only curves of take 0 are linked here, so a change to their value is written to the
    // property. Curves in other takes receive the property's value but don't drive it through this
    // method.
    if (take != PeekTake(0)) return;
    for (int i = 0, count = CountCurves(property); i < count; ++i) {
        LinkCurveToProperty(property, i, &GetOrCreateCurve(*channel, i, count));
    }
}

void KFbxTakeNodeContainer::CreatePropertyChannelInTakes(const KFbxPropertyHandle& property,
                                                         const char* take_name) {
    if (const int index = FindTakeIndex(take_name); index != kNoTake) {
        CreatePropertyChannel(property, GetTakeNode(index));
    }
}

void KFbxTakeNodeContainer::SetDefaultsFromProperty(KFCurveNode& channel,
                                                    const KFbxPropertyHandle& property) {
    const ChannelValues values = ReadComponents(property);
    for (int i = 0, count = CountCurves(property); i < count; ++i) {
        KFCurve& curve = GetOrCreateCurve(channel, i, count);
        // A value change announced by a linked curve would reach OnLinkedCurveChanged and write
        // the property again, this time rounded to a float.
        const SilentCurveEdit silent(curve);
        curve.SetValue(static_cast<float>(values[i]));
    }
    // Whatever was cached before the new values is out of date.
    channel.ClearCache(channel.GetLayerId(), false);
}

void KFbxTakeNodeContainer::ApplyPropertyValueToTake(const KFbxPropertyHandle& property, KFbxTakeNode* take) {
    // This asks for an existing tree, where CreatePropertyChannel calls GetKFCurveNode. Setting a
    // property adds no channel to a take that lacks one.
    KFCurveNode* root = take ? take->FindKFCurveNode() : nullptr;
    if (!root || !property.IsValid()) return;
    KFCurveNode* channel = FindChannel(root, property);
    // The search covers what lies below the root, so a root that itself bears the property's name
    // is tested separately.
    if (!channel && root->HasName(property.GetName())) channel = root;
    if (channel) SetDefaultsFromProperty(*channel, property);
}

bool KFbxTakeNodeContainer::PropertyNotify(PropertyEvent event, const KFbxPropertyHandle& property) {
    const bool answer = KFbxObject::PropertyNotify(event, property);
    // The base class hears of every event, but only a set value has to reach the curves.
    if (event != PropertyEvent::kSet) return answer;
    if (!PeekTake(current_take_) || !property.GetFlag(PropertyFlag::kAnimatable)) return property.IsValid();
    ApplyPropertyValueToTake(property, PeekTake(current_take_));
    // Take 0 is updated along with the current take because its curves are the ones linked to
    // properties. The test avoids doing it twice when it is the current one.
    if (current_take_ != 0) ApplyPropertyValueToTake(property, PeekTake(0));
    return answer;
}

void KFbxTakeNodeContainer::PropertyRemoved(const KFbxPropertyHandle& property) {
    for (const auto& take : Takes()) {
        const KFCurveNode* root = take->FindKFCurveNode();
        // The lookup goes by the property's own name and doesn't map it to a channel of the
        // transform. A channel without a parent is left in place.
        const KFCurveNode* channel = root ? FindChannelNamedAfter(*root, property.GetName()) : nullptr;
        if (KFCurveNode* parent = channel ? channel->GetParent() : nullptr) {
            parent->Delete(parent->FindIndex(channel));
        }
    }
    KFbxObject::PropertyRemoved(property);
}

const KFbxTakeNodeContainer::PropertyLink* KFbxTakeNodeContainer::LinkCurveToProperty(
    const KFbxPropertyHandle& property, int component, KFCurve* curve) {
    if (!property.IsValid() || !curve) return nullptr;
    std::forward_list<PropertyLink>& links = EditAnimation().links;
    // The link joins the list only once the curve knows it, so that the curve can't die without telling it.
    std::forward_list<PropertyLink> link{{property, component, curve, this}};
    curve->CallbackRegister(OnLinkedCurveChanged, &link.front());
    links.splice_after(links.before_begin(), link);
    return &links.front();
}

void KFbxTakeNodeContainer::UnlinkCurve(const PropertyLink* link) {
    if (!animation_) return;
    std::forward_list<PropertyLink>& links = animation_->links;
    // A singly linked list erases the element after a given position, so the predecessor is
    // tracked as well. Links are compared by address; one that isn't in the list changes nothing.
    for (auto before = links.before_begin(), it = links.begin(); it != links.end(); before = it++) {
        if (&*it != link) continue;
        // The same function and pointer as at registration identify the callback. This comes
        // before the erase, which destroys the link that the pointer refers to.
        it->curve->CallbackUnregister(OnLinkedCurveChanged, &*it);
        links.erase_after(before);
        return;
    }
}

void KFbxTakeNodeContainer::UnlinkAllCurves() {
    while (animation_ && !animation_->links.empty()) {
        // Each call removes the front link, which is what ends the loop.
        UnlinkCurve(&animation_->links.front());
    }
}

void KFbxTakeNodeContainer::OnLinkedCurveChanged(KFCurve* curve, KFCurveEvent* event, void* data) {
    const auto* link = static_cast<const PropertyLink*>(data);
    // Destruction is tested first, so a dying curve is never read for its value. UnlinkCurve frees
    // the link, so nothing may use it afterwards.
    if (event->Has(KFCurveEvent::kDestroyed)) {
        link->container->UnlinkCurve(link);
    } else if (event->Has(KFCurveEvent::kValueChanged)) {
        WriteComponent(link->property, link->component, curve->GetValue());
    }
}

}  // namespace zntkit
