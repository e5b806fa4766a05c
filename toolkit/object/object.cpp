/*
 * Implements an object's copying of names and properties, class identity, change notices,
 * evaluation from curves, user data and content loading. The curve and take functions here are
 * neutral defaults, so evaluating a property changes nothing unless its owner's class supplies
 * channels. A differing runtime class and user data live in a separate record that is allocated on
 * first need. Localization and messages go through the manager, which has to be set by then.
 */
#include "toolkit/object/object.h"

#include <algorithm>
#include <array>
#include <bit>

#include "toolkit/core/time.h"
#include "toolkit/object/content.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/message/message_emitter.h"

namespace zntkit {
namespace {

constexpr char kUrlProperty[] = "Url";

// Components without a channel keep their value.
template <class Value>
void SetComponents(const KFbxPropertyHandle& property, const std::vector<double>& channels) {
    using Components = std::array<double, sizeof(Value) / sizeof(double)>;
    // The current value is read first so that missing channels have something to fall back on. A
    // Value of four doubles (1, 2, 3, 4) with channels {9, 8} becomes (9, 8, 3, 4); surplus
    // channels are ignored.
    auto components = std::bit_cast<Components>(property.Get<Value>());
    std::copy_n(channels.begin(), std::min(channels.size(), components.size()), components.begin());
    property.Set(std::bit_cast<Value>(components));
}

}  // namespace

KFbxObject* KFbxObject::Clone(KFbxObject* /*container*/, CloneType /*type*/) const {
    return nullptr;
}

bool KFbxObject::Compare(const KFbxObject* /*other*/) const {
    return false;
}

void KFbxObject::CopyBase(const KFbxObject& other) {
    name_ = other.name_;
    AnnounceRename();
}

// Walks the tree depth first with its own stack instead of recursion. Each level remembers the
// next source sibling and the target property that receives the copies. For a root with children A
// and B, where A has a child A1, the order is A, A1, B. The root's own value isn't copied.
void KFbxObject::CopyPropertiesFrom(const KFbxObject& other) {
    if (&other == this) return;
    struct Level {
        KFbxPropertyHandle next_source;
        KFbxPropertyHandle target_parent;
    };
    std::vector<Level> levels{{other.RootProperty.GetChild(), RootProperty}};
    while (!levels.empty()) {
        // Copies both handles out, because the level is advanced below and push_back may move the
        // vector's elements.
        const auto [source, target_parent] = levels.back();
        if (!source.IsValid()) {
            levels.pop_back();
            continue;
        }
        levels.back().next_source = source.GetSibling();
        // The level has already moved on, so this skips the reference and, as its children are
        // never pushed, the whole subtree.
        if (source.GetValueKind() == eValueReference) continue;
        const KFbxPropertyHandle target = KFbxPropertyHandle::CreateFrom(target_parent, source);
        target.CopyValue(source);
        levels.push_back({source.GetChild(), target});
    }
}

KFbxObject::Rare& KFbxObject::MakeRare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

// Nearly every object runs as its own class, which then needs no record.
bool KFbxObject::SetRuntimeClassId(KFbxClassId class_id) {
    // The object's own class is stored as null. An existing record is still written below, which
    // clears a runtime class set earlier.
    if (class_id == GetClassId()) class_id = {};
    if (class_id.IsValid() || rare_) MakeRare().runtime_class_id = class_id;
    return true;
}

bool KFbxObject::CountsAs(KFbxClassId class_id) const {
    const KFbxClassId real = GetClassId();
    const KFbxClassId runtime = GetRuntimeClassId();
    if (runtime == real) return real.Is(class_id);
    // The runtime class must be of the asked class, and so must the real one if the asked class
    // has a C++ type of its own. Otherwise a lookup could lead to a cast to a type that the object
    // isn't.
    return runtime.Is(class_id) && (real.Is(class_id) || !class_id.HasOwnType());
}

KString KFbxObject::GetTypeName() const {
    return GetRuntimeClassId().GetFbxFileSubTypeName();
}

KStringList KFbxObject::GetTypeFlags() const {
    return {};
}

void KFbxObject::SetName(TextView name) {
    name_.SetCurrentName(name);
    AnnounceRename();
}

void KFbxObject::SetInitialName(TextView name) {
    name_.SetName(name);
    AnnounceRename();
}

// Cuts out the name space, then one character for the separator: "ns:cube" with name space "ns"
// leaves ":cube" and then "cube". A name that doesn't contain its name space is answered whole.
KString KFbxObject::GetNameOnly() const {
    const KString& name = GetNameString();
    const KString& name_space = GetNameSpaceOnly();
    const int start = name_space.IsEmpty() ? -1 : name.Find(name_space);
    if (start < 0) return name;
    const KString rest = name.Left(start) + name.Mid(start + name_space.GetLength());
    return rest.IsEmpty() ? rest : rest.Mid(1);
}

bool KFbxObject::PropertyNotify(PropertyEvent event, const KFbxPropertyHandle& property) {
    if (event == PropertyEvent::kSet) {
        // Counted before the event goes out, so handlers already see the new update id.
        IncrementUpdateId();
        if (HasHandlers()) Emit(KFbxObjectPropertyChanged(property));
    }
    return true;
}

KFCurveNode* KFbxObject::FindPropertyCurveNode(const KFbxPropertyHandle& /*property*/,
                                               const char* /*take_name*/) {
    return nullptr;
}

KFCurveNode* KFbxObject::CreatePropertyCurveNode(const KFbxPropertyHandle& /*property*/,
                                                 const char* /*take_name*/) {
    return nullptr;
}

KFCurve* KFbxObject::FindPropertyCurve(const KFbxPropertyHandle& /*property*/, const char* /*channel*/,
                                       const char* /*take_name*/) {
    return nullptr;
}

std::vector<double> KFbxObject::EvaluatePropertyChannels(const KFbxPropertyHandle& /*property*/,
                                                         KTime /*time*/) {
    return {};
}

void KFbxObject::ApplyPropertyValueToTake(const KFbxPropertyHandle& /*property*/, KFbxTakeNode* /*take*/) {}

bool KFbxObject::EvaluateProperty(const KFbxPropertyHandle& property, KTime time) {
    KFbxObject* owner = property.GetOwner();
    if (!owner) return false;
    // The property's owner is asked, which need not be this object. Its default answer is an empty
    // list, which makes the result false and leaves the value alone.
    const std::vector<double> channels = owner->EvaluatePropertyChannels(property, time);
    if (channels.empty()) return false;
    switch (property.GetValueKind()) {
        case eValueBool:
        case eValueInt:
        case eValueFloat:
        case eValueDouble:
        case eValueEnum: property.Set(static_cast<float>(channels.front())); return true;
        case eValueDouble3: SetComponents<KFbxDouble3>(property, channels); return true;
        case eValueDouble4: SetComponents<KFbxDouble4>(property, channels); return true;
        case eValueMatrix44: SetComponents<KFbxDouble44>(property, channels); return true;
        // Curves don't drive pairs and blobs, which leaves nothing to do for them.
        case eValueDouble2:
        case eValueBlob: return true;
        default: return false;
    }
}

void KFbxObject::StoreDefaultsInTakeNode(KFbxTakeNode* take) {
    if (!GetTakeNodeContainer()) return;
    for (auto property = RootProperty.GetFirstDescendant(); property.IsValid();
         property = RootProperty.GetNextDescendant(property)) {
        ApplyPropertyValueToTake(property, take);
    }
}

int KFbxObject::IncrementUpdateId(int kind) {
    // The counter is unsigned, so the first increment wraps from its starting value, read as -1,
    // to 0. Other kinds just read it.
    if (kind == 0) ++update_id_;
    return GetUpdateId();
}

// A linear search that never creates the record. A stored 0 looks the same as a missing key.
std::uint64_t KFbxObject::GetUserData(std::uint64_t key) const {
    if (!rare_) return 0;
    for (const auto& [stored_key, value] : rare_->user_data) {
        if (stored_key == key) return value;
    }
    return 0;
}

void KFbxObject::SetUserData(std::uint64_t key, std::uint64_t value) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>>& user_data = MakeRare().user_data;
    for (auto& [stored_key, stored_value] : user_data) {
        if (stored_key == key) {
            stored_value = value;
            return;
        }
    }
    user_data.emplace_back(key, value);
}

KString KFbxObject::GetUrl() const {
    return RootProperty.FindChild(kUrlProperty).Get<KString>();
}

bool KFbxObject::SetUrl(const char* url) {
    const KFbxPropertyHandle property = RootProperty.FindChild(kUrlProperty);
    property.Set(url);
    // Tells whether the property exists, not whether its text changed.
    return property.IsValid();
}

// The peripheral is checked first, so an object without one fails even when its content is loaded.
// New objects start with the loaded flag set and answer kAlreadyLoaded until it is cleared.
LoadContentResult KFbxObject::LoadContent() {
    KFbxPeripheral* peripheral = GetPeripheral();
    if (!peripheral) return LoadContentResult::kFailed;
    if (IsContentLoaded()) return LoadContentResult::kAlreadyLoaded;
    if (!peripheral->LoadContentOf(*this)) return LoadContentResult::kFailed;
    // Set only after success, so a failed load can be tried again.
    SetObjectFlag(kContentLoadedFlag, true);
    return LoadContentResult::kLoaded;
}

const char* KFbxObject::GetLocalizedString(const char* key, const char* default_text) {
    return manager_->Localize(key, default_text);
}

// Without an emitter the message is simply destroyed on return.
void KFbxObject::EmitMessage(std::unique_ptr<KFbxMessage> message) const {
    if (KFbxMessageEmitter* emitter = manager_->GetMessageEmitter())
        emitter->EmitAndDelete(std::move(message));
}

KString KFbxRemoveNameSpacePrefix(TextView name) {
    constexpr std::string_view kSeparator = "::";
    const std::size_t position = name.find(kSeparator);
    // "Model::cube" has its separator at 5, so the text from 7 on, "cube", is kept; "a::b::c"
    // gives "b::c". The test for npos is needed because npos + 2 would wrap around to 1.
    return name.substr(position == std::string_view::npos ? 0 : position + kSeparator.size());
}

}  // namespace zntkit
