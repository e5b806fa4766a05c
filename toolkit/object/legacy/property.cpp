/*
 * Creates, names, clones and queries the properties of an object. kTypes ties property types to a
 * creator and a data type, and serves Create, GetDataType and GetTypeNumberOfDataType. A property
 * is a child plug of its owner and also an entry in the owner's properties_: Init adds the entry,
 * while SetParent and the destructor take it out. References between properties are ordinary
 * links, read back from the source and destination lists.
 */
#include "toolkit/object/legacy/property.h"

#include <new>

#include "toolkit/core/ascii.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/object/legacy/data_type.h"
#include "toolkit/object/legacy/object.h"

namespace zntkit {
namespace {

using enum KPropertyType;

template <class T>
KProperty* NewProperty(KObject& owner, TextView name, const KDataType* data_type, bool animatable,
                       KPlug* source) {
    return new KPropertyTemplate<T>(owner, name, data_type, animatable, source);
}

struct TypeRow {
    KPropertyType type;
    decltype(&NewProperty<int>) create;
    const KDataType* data_type;
    bool data_type_is_default;  // whether a property without a data type answers this one
};

constexpr TypeRow kTypes[] = {
    {kInteger, NewProperty<int>, &KDataTypeInteger, false},
    {kBool, NewProperty<bool>, &KDataTypeBool, false},
    {kDouble, NewProperty<double>, &KDataTypeNumber, true},
    {kEnum, NewProperty<int>, &KDataTypeEnum, false},
    {kTime, NewProperty<KTime>, &KDataTypeTime, true},
    {kString, NewProperty<KString>, nullptr, false},
    {kObject, NewProperty<KObject*>, nullptr, false},
    {kVector4, NewProperty<KgeTVector>, &KDataTypeVector4, true},
    {kVector, NewProperty<KgeTVector>, &KDataTypeVector, true},
    {kColor, NewProperty<KgeRGBVector>, &KDataTypeColor, true},
    {kColorAndAlpha, NewProperty<KgeRGBAVector>, &KDataTypeColorAndAlpha, true},
    {kAction, NewProperty<bool>, &KDataTypeAction, false},
    {kReference, NewProperty<KProperty*>, nullptr, false},
    {kMatrix, NewProperty<KgeMatrix>, &KDataTypeMatrix, true},
};

// Null for a type with no row, such as kCharacters; CloneInto swaps that one for kString before it
// calls Create.
const TypeRow* FindRow(KPropertyType type) {
    for (const TypeRow& row : kTypes) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

std::string_view WithoutOuterSpaces(std::string_view text) {
    while (text.starts_with(' '))
        text.remove_prefix(1);
    while (text.ends_with(' '))
        text.remove_suffix(1);
    return text;
}

}  // namespace

KProperty::~KProperty() {
    // Off the list first, or losing its source would make the owner delete a reference a second time.
    if (KObject* owner = GetOwner()) std::erase(owner->properties_, this);
    if (!HasPlugFlag(Flag::kBeingDestroyed)) Destroy();
}

void KProperty::Init(KObject& owner, TextView name, KPropertyType type, const KDataType* data_type,
                     bool animatable, KPlug* source) {
    owner.AddChild(this);
    SetNameText(name);
    // A name that ran out of memory shows as an invalid string; here it becomes the exception that
    // Create catches.
    if (!name_.IsValid()) throw std::bad_alloc();
    SetFlag(PropertyFlag::kAnimatable, animatable);
    SetFlag(PropertyFlag::kOwned, true);
    data_type_ = data_type;
    ConnectSrc(source);
    type_ = type;
    // Comes last, so that a throw in the steps before leaves this property off the owner's list.
    owner.AddProperty(this);
}

KProperty* KProperty::Create(KPropertyType type, KObject& owner, TextView name, const KDataType* data_type,
                             bool animatable, KPlug* source) {
    const TypeRow* row = FindRow(type);
    if (!row || name.IsNull()) return nullptr;
    try {
        KProperty* property =
            row->create(owner, name, data_type, animatable, type == kReference ? source : nullptr);
        // Types can share a value type: kEnum and kInteger both come from NewProperty<int>, so the
        // type asked for is written afterwards. kVector4 keeps the type that creation gave it.
        if (type != kVector4) property->type_ = type;
        return property;
    } catch (const std::bad_alloc&) {
        NoteExhaustion();
        return nullptr;
    }
}

KProperty* KProperty::CloneInto(KObject* target) const {
    if (!target || IsUserProperty() || type_ == kVector4 || type_ == kMatrix) return nullptr;
    KString name = name_;
    // Each try extends the one before instead of starting over: the first adds a space and counter
    // 0, the next a further space and counter 1. A name that becomes invalid ends the loop.
    for (int counter = 0; name.IsValid() && target->FindProperty(name); ++counter)
        name = name + ' ' + counter;
    // Neither the value nor the data type is handed on. The source matters just for a reference,
    // as Create ignores it for other types.
    KProperty* clone = Create(type_ == kCharacters ? kString : type_, *target, name, nullptr, IsAnimatable(),
                              GetFirstSourceProperty());
    if (clone) clone->SetRange(range_min_, range_max_);
    return clone;
}

bool KProperty::SetParent(KPlug* parent) {
    // Read before the move, since GetOwner goes through the current parent. The old list changes
    // only when the move has succeeded.
    KObject* previous_owner = GetOwner();
    if (!KPlug::SetParent(parent)) return false;
    if (previous_owner) std::erase(previous_owner->properties_, this);
    return true;
}

KObject* KProperty::GetOwner() const {
    return HasParent() ? static_cast<KObject*>(GetParent()->GetInterface(KInterfaceId::kObject)) : nullptr;
}

void KProperty::SetNameText(TextView name) {
    KString text;
    for (const char character : name) {
        if (character != '"') text += character;
    }
    name_ = std::move(text);
}

void KProperty::SetName(TextView name, bool make_unique) {
    KString new_name = name;
    if (make_unique) MakeNameUnique(new_name);
    // A false answer vetoes the rename, and the name stays as it was.
    if (!NotifyEvent({KPlugEventCode::kRenaming, this, new_name.CStr(), GetName()})) return;
    SetNameText(new_name);
    NotifyEvent({KPlugEventCode::kRenamed, this, new_name.CStr(), GetName()});
}

// Without an owner the name is only trimmed, or set to 1 when empty. Otherwise a taken name counts
// up from its trailing digits: Size2 tries Size3, then Size4. A name without digits gets a space
// before its number. This property's own name doesn't count as taken.
void KProperty::MakeNameUnique(KString& name) const {
    name = WithoutOuterSpaces(name);
    if (name.IsEmpty()) name = "1";
    const KObject* owner = GetOwner();
    if (!owner) return;

    int stem_length = name.GetLength();
    while (ascii::IsDigit(name[stem_length - 1]))
        --stem_length;
    const KString stem = stem_length < name.GetLength() ? name.Left(stem_length) : name + ' ';
    std::int64_t number = LeadingInt(name.View().substr(stem_length));

    const auto has_the_name = [&](const KProperty* other) { return other != this && other->name_ == name; };
    while (name.IsValid() &&
           std::any_of(owner->properties_.begin(), owner->properties_.end(), has_the_name)) {
        name = stem + FormatInteger(++number);
    }
}

void KProperty::SetFlag(PropertyFlag flag, bool on) {
    const auto bit = static_cast<std::uint32_t>(flag);
    property_flags_ = on ? property_flags_ | bit : property_flags_ & ~bit;
}

const KDataType* KProperty::GetDataType() const {
    // A data type given at creation wins. Without one, a kDouble property answers KDataTypeNumber
    // but a kInteger one null, as its row says false.
    if (data_type_) return data_type_;
    const TypeRow* row = FindRow(type_);
    return row && row->data_type_is_default ? row->data_type : nullptr;
}

KPropertyType KProperty::GetTypeNumberOfDataType(const KDataType* data_type) {
    if (!data_type) return kNone;
    // The exact data type is tried on the whole table before its main type, so a row of its own
    // wins.
    for (const KDataType* candidate : {data_type, data_type->GetMainType()}) {
        for (const TypeRow& row : kTypes) {
            if (row.data_type == candidate) return row.type;
        }
    }
    return kNone;
}

void KProperty::SetRange(double min, double max) {
    if (min == range_min_ && max == range_max_) return;
    range_min_ = min;
    range_max_ = max;
    NotifyEvent({KPlugEventCode::kRangeChanged, this});
}

KProperty* KProperty::GetFirstSourceProperty() const {
    for (int index = 0; index < GetSrcCount(); ++index) {
        if (auto* property = dynamic_cast<KProperty*>(GetSrc(index))) return property;
    }
    return nullptr;
}

int KProperty::GetReferencingCount() const {
    if (HasPlugFlag(Flag::kFiltered)) return 0;
    int count = 0;
    for (int i = 0; i < GetDstCount(); ++i)
        count += dynamic_cast<KProperty*>(GetDst(i)) != nullptr;
    return count;
}

// `index` counts properties only. With destinations plug, X, plug, Y, where X and Y are
// properties, index 1 drops to 0 at X and Y is returned. A negative index or one past the last
// property gives null.
KProperty* KProperty::GetReferencingProperty(int index) const {
    if (HasPlugFlag(Flag::kFiltered)) return nullptr;
    for (int i = 0; i < GetDstCount(); ++i) {
        auto* property = dynamic_cast<KProperty*>(GetDst(i));
        if (property && index-- == 0) return property;
    }
    return nullptr;
}

}  // namespace zntkit
