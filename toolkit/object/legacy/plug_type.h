#pragma once

namespace zntkit {

class KPlug;

// The built-in classes of the older model. Types that are registered later take the ids after these.
enum class KPlugTypeId {
    kNone = -1,
    kObject = 1,
    kPlug,
    kCurveFilterMatrixConverter,
    kCurveFilterConstantKeyReducer,
    kCurveFilter,
    kCurveFilterResample,
    kCurveFilterUnroll,
    kPlugList,
    kDataPlug,
    kCurveFilterTimeShiftAndScale,
    kGenericObjectList,
    kObjectList,
    kCurveFilterGimbleKiller,
    kCurveFilterKeySync,
    kProperty,
    kPropertyObjectList,
    kCurveFilterKeyReducer,
    kEntity,
    kEntityList,
    kObjectSet,
    kFBObject,
};

// Accepts the plugs of one type and its subtypes. The default filter accepts everything, even null.
class KPlugFilter {
public:
    constexpr KPlugFilter() = default;
    constexpr explicit KPlugFilter(KPlugTypeId type) : type_(type) {}

    bool Accept(const KPlug* plug) const;
    constexpr bool IsType(KPlugTypeId type) const { return type_ == type; }
    constexpr bool IsEqual(KPlugFilter other) const { return type_ == other.type_; }
    constexpr KPlugTypeId GetTypeId() const { return type_; }

private:
    KPlugTypeId type_ = KPlugTypeId::kNone;
};

struct KPlugTypeInfo {
    KPlugTypeId id = KPlugTypeId::kNone;
    const char* name = nullptr;
    KPlugTypeId parent = KPlugTypeId::kNone;

    // Null for an id that no type has.
    static const KPlugTypeInfo* Find(KPlugTypeId id);
};

}  // namespace zntkit
