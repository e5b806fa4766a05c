/*
 * Looks up plug types by id, registers new ones at run time and answers whether a plug is of a
 * given type. Ids run through the constant table of built-in types and on into added_types, so
 * Find turns an id into an index without searching. IsA climbs from a plug's own type by parent
 * ids until it meets kNoType.
 */
#include "toolkit/object/legacy/plug_type.h"

#include <array>
#include <atomic>
#include <mutex>

#include "toolkit/core/lasting.h"
#include "toolkit/object/legacy/plug.h"

namespace zntkit {
namespace {

using enum KPlugTypeId;

constexpr KPlugTypeInfo kNoType{kNone, "None"};

// In the order of their ids, from 1.
constexpr KPlugTypeInfo kBuiltInTypes[] = {
    {kObject, "KObject", kPlug},
    {kPlug, "KPlug"},
    {kCurveFilterMatrixConverter, "KFCurveFilterMatrixConverter", kCurveFilter},
    {kCurveFilterConstantKeyReducer, "KFCurveFilterConstantKeyReducer", kCurveFilter},
    {kCurveFilter, "KFCurveFilter", kObject},
    {kCurveFilterResample, "KFCurveFilterResample", kCurveFilter},
    {kCurveFilterUnroll, "KFCurveFilterUnroll", kCurveFilter},
    {kPlugList, "KPlugList", kPlug},
    {kDataPlug, "KDataPlug", kPlug},
    {kCurveFilterTimeShiftAndScale, "KFCurveFilterTimeShiftAndScale", kCurveFilter},
    {kGenericObjectList, "KGenericObjectList", kObject},
    {kObjectList, "KObjectList", kGenericObjectList},
    {kCurveFilterGimbleKiller, "KFCurveFilterGimbleKiller", kCurveFilter},
    {kCurveFilterKeySync, "KFCurveFilterKeySync", kCurveFilter},
    {kProperty, "KProperty", kPlug},
    {kPropertyObjectList, "KPropertyObjectList", kProperty},
    {kCurveFilterKeyReducer, "KFCurveFilterKeyReducer", kCurveFilter},
    {kEntity, "KEntity", kObjectSet},
    {kEntityList, "KEntityList", kGenericObjectList},
    {kObjectSet, "KObjectSet", kFBObject},
    {kFBObject, "KFBObject", kObject},
};

// With 21 built-in types, the added ids run from 22 to 698, which makes 677 slots.
constexpr int kFirstAddedId = std::ssize(kBuiltInTypes) + 1;
constexpr int kLastId = 698;

// An entry is complete before the count includes it, so lookups need no lock.
constinit std::array<KPlugTypeInfo, kLastId - kFirstAddedId + 1> added_types;
constinit std::atomic<int> added_count = 0;
Lasting<std::mutex> registration_mutex;

}  // namespace

const KPlugTypeInfo* KPlugTypeInfo::Find(KPlugTypeId id) {
    const int number = static_cast<int>(id);
    // kNone, which is -1, finds kNoType, while 0 and the other negative numbers find nothing.
    if (number < 1) return id == kNone ? &kNoType : nullptr;
    if (number < kFirstAddedId) return &kBuiltInTypes[number - 1];
    return number - kFirstAddedId < added_count ? &added_types[number - kFirstAddedId] : nullptr;
}

bool KPlugFilter::Accept(const KPlug* plug) const {
    return type_ == kNone || (plug && plug->IsA(type_));
}

// Keeps the `name` pointer and not the text, so the string must stay alive as long as the type can
// be looked up. The parent must exist already, which keeps parent chains free of loops; kNone
// passes and makes a root type.
std::optional<KPlugTypeId> KPlug::RegisterType(const char* name, KPlugTypeId parent) {
    const std::lock_guard lock(*registration_mutex);
    const int index = added_count;
    if (index == std::ssize(added_types) || !name || !KPlugTypeInfo::Find(parent)) return std::nullopt;
    added_types[index] = {static_cast<KPlugTypeId>(kFirstAddedId + index), name, parent};
    ++added_count;
    return added_types[index].id;
}

std::optional<KPlugFilter> KPlug::GetFilter(KPlugTypeId type) {
    // kNone passes too and gives the filter that accepts everything.
    return KPlugTypeInfo::Find(type) ? std::optional(KPlugFilter(type)) : std::nullopt;
}

const KPlugTypeInfo& KPlug::GetTypeInfo() const {
    const KPlugTypeInfo* info = KPlugTypeInfo::Find(GetTypeId());
    return info ? *info : kNoType;
}

bool KPlug::IsA(KPlugTypeId type) const {
    // KEntity leads to KObjectSet, KFBObject, KObject, KPlug and then kNoType, where the loop
    // ends. So the answer for kNone is always false, as it is for a plug whose type id is unknown.
    for (const KPlugTypeInfo* info = &GetTypeInfo(); info->id != kNone;
         info = KPlugTypeInfo::Find(info->parent)) {
        if (info->id == type) return true;
    }
    return false;
}

}  // namespace zntkit
