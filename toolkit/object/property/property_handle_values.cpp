// The definition, value and flags of a property handle.
#include "toolkit/object/object.h"
#include "toolkit/object/property/property_handle.h"
#include "toolkit/object/property/property_page.h"

namespace zntkit {
namespace {

using Limit = std::optional<KFbxPropertyValue> KFbxPropertyEntry::*;

// The entry of an inherited property is the one its template holds. A write through it, be it a
// label, a tag, a limit or an enum value, therefore shows in the template and in its other
// instances.
KFbxPropertyEntry* EntryOf(const KFbxPropertyHandle& property) {
    return property.IsValid() ? property.GetPage()->FindEntry(property.GetId()) : nullptr;
}

// The member pointer picks the field, so labels, tags and user pointers share one lookup and one
// rule for failure: false means that no entry was found and nothing was written.
template <class Field, class Value>
bool WriteEntry(const KFbxPropertyHandle& property, Field KFbxPropertyEntry::*field, const Value& value) {
    KFbxPropertyEntry* entry = EntryOf(property);
    if (entry) entry->*field = value;
    return entry != nullptr;
}

// Null stands both for an unknown property and for a limit that was never set. The pointer leads
// into the entry's optional and is good only while that keeps its value.
const KFbxPropertyValue* FindLimit(const KFbxPropertyHandle& property, Limit limit) {
    const KFbxPropertyEntry* entry = EntryOf(property);
    return entry && entry->*limit ? &*(entry->*limit) : nullptr;
}

// Leaves the destination alone when there is no limit, which the overloads that return a double
// rely on.
bool GetLimit(const KFbxPropertyHandle& property, Limit limit, void* destination, KFbxValueKind kind) {
    const KFbxPropertyValue* value = FindLimit(property, limit);
    return value && value->Get(destination, kind);
}

bool SetLimit(const KFbxPropertyHandle& property, Limit limit, const void* source, KFbxValueKind kind) {
    KFbxPropertyEntry* entry = EntryOf(property);
    if (!entry) return false;
    if (entry->*limit) return (entry->*limit)->Set(source, kind);

    // A first limit is built aside, in the property's own kind, and stored only once the source
    // has been converted. Otherwise a failed conversion would leave a limit that HasMinLimit or
    // HasMaxLimit reports as set.
    KFbxPropertyValue value(entry->kind);
    if (!value.Set(source, kind)) return false;
    entry->*limit = std::move(value);
    return true;
}

// The value read as that kind; empty when the read fails or values of the kind aren't copied and compared.
std::optional<KFbxPropertyValue> ReadAs(const KFbxPropertyHandle& property, KFbxValueKind kind) {
    // CopyValue and CompareValue come through here, so for these kinds both return false, even for
    // a property compared with itself.
    if (kind == eValueUndefined || kind == eValueDouble2 || kind == eValueReference) return std::nullopt;
    KFbxPropertyValue value(kind);
    // Reads through the handle and not the page, so the owner is asked and its refusal gives an
    // empty result as well.
    if (!property.Get(value.GetData(), kind)) return std::nullopt;
    return value;
}

}  // namespace

// The pointer leads into the entry's own string, so it must not be kept beyond the entry.
const char* KFbxPropertyHandle::GetName() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry ? entry->name.c_str() : "";
}

KString KFbxPropertyHandle::GetLabel() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry && !entry->label.empty() ? entry->label.c_str() : GetName();
}

bool KFbxPropertyHandle::SetLabel(const char* label) const {
    // Null is stored as an empty label, after which GetLabel answers with the name again.
    return WriteEntry(*this, &KFbxPropertyEntry::label, label ? label : "");
}

KFbxTypeHandle KFbxPropertyHandle::GetDataType() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry ? entry->type : KFbxTypeHandle();
}

// Read from the entry and not from the data type, since a property added by kind alone has a kind
// but no type.
KFbxValueKind KFbxPropertyHandle::GetValueKind() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry ? entry->kind : eValueUndefined;
}

ValueCategory KFbxPropertyHandle::GetValueCategory(KFbxTypeHandle type) {
    // Colours are told by their type handle and must be tested first: the switch goes by value
    // kind alone and would file them with whatever shares their kind.
    if (type == DataType::kColor || type == DataType::kColorAndAlpha) return ValueCategory::kColor;
    switch (type.GetType()) {
        case eValueBool: return ValueCategory::kBool;
        case eValueInt: return ValueCategory::kInteger;
        case eValueFloat:
        case eValueDouble: return ValueCategory::kReal;
        case eValueDouble3:
        case eValueDouble4: return ValueCategory::kVector;
        case eValueMatrix44: return ValueCategory::kMatrix;
        case eValueEnum: return ValueCategory::kEnum;
        default: return ValueCategory::kOther;
    }
}

int KFbxPropertyHandle::GetUserTag() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry ? entry->user_tag : 0;
}

bool KFbxPropertyHandle::SetUserTag(int tag) const {
    return WriteEntry(*this, &KFbxPropertyEntry::user_tag, tag);
}

void* KFbxPropertyHandle::GetUserDataPtr() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry ? entry->user_pointer : nullptr;
}

bool KFbxPropertyHandle::SetUserDataPtr(void* pointer) const {
    return WriteEntry(*this, &KFbxPropertyEntry::user_pointer, pointer);
}

int KFbxPropertyHandle::AddEnumValue(const char* text) const {
    KFbxPropertyEntry* entry = EntryOf(*this);
    // Properties of other kinds take no enum values and get -1. The list is made with the first
    // value, so an enum property may have none.
    if (!entry || entry->kind != eValueEnum) return -1;
    if (!entry->enum_list) entry->enum_list = std::make_unique<EnumList>();
    return entry->enum_list->Add(text);
}

int KFbxPropertyHandle::GetEnumCount() const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    return entry && entry->enum_list ? entry->enum_list->GetCount() : 0;
}

const char* KFbxPropertyHandle::GetEnumValue(int index) const {
    const KFbxPropertyEntry* entry = EntryOf(*this);
    if (!entry) return "";
    // An unknown property gives an empty string, but a known one without a list gives null, so
    // callers must be ready for both.
    return entry->enum_list ? entry->enum_list->Get(index) : nullptr;
}

bool KFbxPropertyHandle::HasMinLimit() const {
    return FindLimit(*this, &KFbxPropertyEntry::minimum) != nullptr;
}

bool KFbxPropertyHandle::HasMaxLimit() const {
    return FindLimit(*this, &KFbxPropertyEntry::maximum) != nullptr;
}

double KFbxPropertyHandle::GetMinLimit() const {
    // A missing limit leaves this 0.0 in place, so a result of 0 doesn't prove that a limit is
    // set. HasMinLimit does.
    double limit = 0.0;
    GetMinLimit(&limit, eValueDouble);
    return limit;
}

double KFbxPropertyHandle::GetMaxLimit() const {
    double limit = 0.0;
    GetMaxLimit(&limit, eValueDouble);
    return limit;
}

bool KFbxPropertyHandle::GetMinLimit(void* destination, KFbxValueKind kind) const {
    return GetLimit(*this, &KFbxPropertyEntry::minimum, destination, kind);
}

bool KFbxPropertyHandle::GetMaxLimit(void* destination, KFbxValueKind kind) const {
    return GetLimit(*this, &KFbxPropertyEntry::maximum, destination, kind);
}

bool KFbxPropertyHandle::SetMinLimit(const void* source, KFbxValueKind kind) const {
    return SetLimit(*this, &KFbxPropertyEntry::minimum, source, kind);
}

bool KFbxPropertyHandle::SetMaxLimit(const void* source, KFbxValueKind kind) const {
    return SetLimit(*this, &KFbxPropertyEntry::maximum, source, kind);
}

// The two are set independently, so a minimum that can't be stored doesn't keep the maximum from
// being set.
void KFbxPropertyHandle::SetLimits(double minimum, double maximum) const {
    SetMinLimit(minimum);
    SetMaxLimit(maximum);
}

bool KFbxPropertyHandle::Get(void* destination, KFbxValueKind kind) const {
    if (!IsValid()) return false;
    KFbxObject* owner = page_->GetOwner();
    // The owner is asked before the page is read, and its refusal returns with the destination
    // untouched.
    if (owner && !owner->PropertyNotify(PropertyEvent::kGetRequest, *this)) return false;
    return page_->GetValue(id_, destination, kind);
}

bool KFbxPropertyHandle::Set(const void* source, KFbxValueKind kind, bool check_inherited) const {
    if (!IsValid()) return false;
    KFbxObject* owner = page_->GetOwner();
    if (owner && !owner->PropertyNotify(PropertyEvent::kSetRequest, *this)) return false;
    const bool written = page_->SetValue(id_, source, kind, check_inherited);
    // Sent whatever the page answered, so an owner can't take this notice as proof that the value
    // changed. Only the return value tells.
    if (owner) owner->PropertyNotify(PropertyEvent::kSet, *this);
    return written;
}

bool KFbxPropertyHandle::CopyValue(const KFbxPropertyHandle& source) const {
    const KFbxTypeHandle type = GetDataType();
    // The data types themselves must match; sharing a value kind isn't enough. The source is then
    // read in full before Set runs, so a failed read leaves this property as it was.
    if (type != source.GetDataType()) return false;
    const std::optional<KFbxPropertyValue> value = ReadAs(source, type.GetType());
    return value && Set(value->GetData(), value->GetKind());
}

bool KFbxPropertyHandle::CompareValue(const KFbxPropertyHandle& other) const {
    const KFbxValueKind kind = GetDataType().GetType();
    // Both values are read as this property's kind before they are compared. A read that fails on
    // either side counts as a difference.
    const std::optional<KFbxPropertyValue> mine = ReadAs(*this, kind);
    const std::optional<KFbxPropertyValue> theirs = ReadAs(other, kind);
    return mine && theirs && KFbxValueEqual(mine->GetData(), theirs->GetData(), kind);
}

InheritType KFbxPropertyHandle::GetValueInheritType() const {
    // With false, only a value held by this page itself counts as an override. IsValueModified
    // passes true, which also counts a template that overrides its own template.
    return page_ ? page_->GetValueInherit(id_, false) : InheritType::kOverridden;
}

bool KFbxPropertyHandle::IsValueModified() const {
    return !page_ || page_->GetValueInherit(id_, true) == InheritType::kOverridden;
}

PropertyFlags KFbxPropertyHandle::GetFlags() const {
    return page_ ? page_->GetFlags(id_) : 0;
}

bool KFbxPropertyHandle::ModifyFlag(PropertyFlags mask, bool value) const {
    // The last argument lets the page give up its own decision when the wanted flag equals the
    // template's, so that the flag follows the template again.
    return page_ && page_->ModifyFlag(id_, mask, value, true);
}

InheritType KFbxPropertyHandle::GetFlagInherit(PropertyFlags mask, bool chain) const {
    // An empty handle counts as inherited here, while GetValueInheritType reports it as
    // overridden.
    return page_ ? page_->GetFlagInherit(id_, mask, chain) : InheritType::kInherited;
}

}  // namespace zntkit
