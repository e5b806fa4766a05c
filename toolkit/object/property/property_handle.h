#pragma once

#include "toolkit/core/string.h"
#include "toolkit/object/property/data_type.h"
#include "toolkit/object/property/property_flags.h"
#include "toolkit/object/property/value_kind.h"

namespace zntkit {

class KFCurve;
class KFCurveNode;
class KFbxClassId;
class KFbxConnectionPoint;
class KFbxConnectionPointFilter;
class KFbxObject;
class KFbxPropertyHandle;
class KFbxPropertyPage;

inline constexpr char KFbxHierarchicalSeparator[] = "|";

inline constexpr int kRootPropertyId = 0;
inline constexpr int kNoPropertyId = -1;

// What KFbxObject::PropertyNotify is told. Answering false to a request refuses it.
enum class PropertyEvent { kSetRequest, kSet, kGetRequest };

// What KFbxObject::ConnectNotify is told, the source's owner first. Answering false to a request refuses it.
// Once the requests are granted, the other two notices follow whether or not the change could be made.
struct KFbxConnectionNotify {
    enum class State {
        kConnectRequest,
        kConnecting,
        kConnected,
        kDisconnectRequest,
        kDisconnecting,
        kDisconnected,
    };
    enum class Direction {
        kAskedOnDestination,  // ConnectSrc, DisconnectSrc
        kAskedOnSource,       // ConnectDst, DisconnectDst
    };

    State state;
    Direction direction;
    const KFbxPropertyHandle* source;
    const KFbxPropertyHandle* destination;
};

// How the animation channels of a data type are laid out.
enum class ValueCategory { kOther, kBool, kReal, kColor, kInteger, kVector, kEnum, kMatrix };

// Names one property of a page. Like a pointer it owns nothing, is free to copy, and can change its property
// even when const. On an invalid handle every operation does nothing and answers false, 0, null, "" or an
// invalid handle; so does an index out of range.
class KFbxPropertyHandle {
public:
    KFbxPropertyHandle() = default;
    KFbxPropertyHandle(KFbxPropertyPage* page, int id) : page_(page), id_(id) {}
    // The property that a connection point belongs to; invalid for a point that belongs to none.
    static KFbxPropertyHandle FromConnectionPoint(const KFbxConnectionPoint& point);

    bool IsValid() const { return page_ != nullptr && id_ != kNoPropertyId; }
    // A root property stands for its object in connections.
    bool IsRoot() const { return page_ != nullptr && id_ == kRootPropertyId; }
    bool IsEqual(const KFbxPropertyHandle& other) const { return *this == other; }
    bool IsNotEqual(const KFbxPropertyHandle& other) const { return *this != other; }
    bool operator==(const KFbxPropertyHandle& other) const = default;
    KFbxPropertyPage* GetPage() const { return page_; }
    int GetId() const { return id_; }

    // Pages

    // The root of a new page that inherits everything from the template's page.
    static KFbxPropertyHandle CreateInstancePage(const KFbxPropertyHandle& template_root);
    static KFbxPropertyHandle CreateTypePage(const char* name, KFbxValueKind kind);
    // Acts on a root only. Instances of the page keep all that they inherited from it. Never throws.
    void DestroyPage();
    // Acts on a root only: moves the page's definitions, values and flags into its template.
    bool PushToParent() const;
    void SetOwner(KFbxObject* owner) const;
    KFbxObject* GetOwner() const;
    bool HasTemplateOwner() const { return GetTemplateOwner() != nullptr; }
    KFbxObject* GetTemplateOwner() const;

    // Structure. Siblings and descendants come in the order of their creation.

    KFbxPropertyHandle GetParent() const;
    KFbxPropertyHandle GetChild() const;
    KFbxPropertyHandle GetSibling() const;
    KFbxPropertyHandle GetFirstDescendant() const;
    KFbxPropertyHandle GetNextDescendant(const KFbxPropertyHandle& previous) const;

    KFbxPropertyHandle FindChild(const char* name, bool case_sensitive = true) const;
    KFbxPropertyHandle FindChildOfDataType(const char* name, KFbxTypeHandle type,
                                           bool case_sensitive = true) const;
    KFbxPropertyHandle FindHierarchical(const char* name, const char* separators = KFbxHierarchicalSeparator,
                                        bool case_sensitive = true) const;
    // Inside a batch every find on the page is case-sensitive and takes any data type. Batches don't nest.
    void BeginCreateOrFind() const;
    void EndCreateOrFind() const;

    static KFbxPropertyHandle AddChild(const KFbxPropertyHandle& parent, const char* name,
                                       KFbxTypeHandle type, const char* label = nullptr);
    // With find_first, a child of that name is answered as it is, whatever its data type.
    static KFbxPropertyHandle Create(const KFbxPropertyHandle& parent, const char* name, KFbxTypeHandle type,
                                     const char* label = "", bool find_first = true, bool* found = nullptr);
    static KFbxPropertyHandle CreateOnObject(KFbxObject* object, const char* name, KFbxTypeHandle type,
                                             const char* label = "", bool find_first = true,
                                             bool* found = nullptr);
    // A child with the source's definition, first five flags and value; the user pointer is not copied.
    static KFbxPropertyHandle CreateFrom(const KFbxPropertyHandle& parent, const KFbxPropertyHandle& source,
                                         bool find_first = true);
    // Disconnects the property and tells the owner. Any other property than a root stays in its page, and so
    // do those below it, with their connections; a root takes its page with it, as in DestroyPage.
    void Destroy();
    // For a root whose page is about to go: disconnects every property below it and tells the owner of each.
    // Unlike calling Destroy on them, this needs no memory.
    void DestroyDescendants() const;

    // Definition. A template shares it with all its instances, so a change shows in all of them.

    // Valid while the page lives.
    const char* GetName() const;
    // For the root of an object, the object's name.
    KString GetNameAsString() const;
    // "Parent|Child", without the root.
    KString GetHierarchicalName() const;
    // The name when there is no label.
    KString GetLabel() const;
    bool SetLabel(const char* label) const;
    KFbxTypeHandle GetDataType() const;
    KFbxValueKind GetValueKind() const;
    static ValueCategory GetValueCategory(KFbxTypeHandle type);
    int GetUserTag() const;
    bool SetUserTag(int tag) const;
    void* GetUserDataPtr() const;
    bool SetUserDataPtr(void* pointer) const;

    // The new item's index; -1 when the list has that text already or the property is no enum.
    int AddEnumValue(const char* text) const;
    int GetEnumCount() const;
    // Null when the property has no such item.
    const char* GetEnumValue(int index) const;

    // Limits are only recorded: Set doesn't apply them.
    bool HasMinLimit() const;
    bool HasMaxLimit() const;
    double GetMinLimit() const;
    double GetMaxLimit() const;
    bool GetMinLimit(void* destination, KFbxValueKind kind) const;
    bool GetMaxLimit(void* destination, KFbxValueKind kind) const;
    bool SetMinLimit(double limit) const { return SetMinLimit(&limit, eValueDouble); }
    bool SetMaxLimit(double limit) const { return SetMaxLimit(&limit, eValueDouble); }
    bool SetMinLimit(const void* source, KFbxValueKind kind) const;
    bool SetMaxLimit(const void* source, KFbxValueKind kind) const;
    void SetLimits(double minimum, double maximum) const;

    // Values, converted between the caller's kind and the property's. The owner may refuse either way.

    bool Get(void* destination, KFbxValueKind kind) const;
    // With check_inherited, writing the inherited value makes the property inherit again, and answers false
    // when it already did. Without, the value always becomes the page's own.
    bool Set(const void* source, KFbxValueKind kind, bool check_inherited = true) const;

    // The fallback when the value can't be read.
    template <PropertyValueType T>
    T Get(T fallback = T()) const {
        Get(&fallback, ValueKindOf<T>());
        return fallback;
    }
    template <PropertyValueType T>
    bool Set(const T& value) const {
        return Set(&value, ValueKindOf<T>());
    }
    bool Set(const char* text) const { return Set(KString(text)); }

    // Copying needs equal data types. Neither handles eValueDouble2 nor kinds without a value: they give
    // false.
    bool CopyValue(const KFbxPropertyHandle& source) const;
    bool CompareValue(const KFbxPropertyHandle& other) const;
    // Overridden when this very page holds the value.
    InheritType GetValueInheritType() const;
    // True when this page, or a template object that it inherits from, overrides the value.
    bool IsValueModified() const;

    // Flags

    PropertyFlags GetFlags() const;
    bool GetFlag(PropertyFlags mask) const { return (GetFlags() & mask) != 0; }
    bool ModifyFlag(PropertyFlags mask, bool value) const;
    // Along the chain, an override by a template object counts too.
    InheritType GetFlagInherit(PropertyFlags mask, bool chain) const;
    bool IsFlagInheritStateZero(PropertyFlags mask) const {
        return GetFlagInherit(mask, true) == InheritType::kOverridden;
    }

    // Connections between properties, kept in the order they were made. A pair can be connected several
    // times; disconnecting removes the newest. A property can't be connected to itself.

    bool ConnectSrc(const KFbxPropertyHandle& source, int type = 0) const;
    bool ConnectSrcPropertyDefault(const KFbxPropertyHandle& source) const { return ConnectSrc(source); }
    bool ConnectDst(const KFbxPropertyHandle& destination, int type = 0) const;
    bool DisconnectSrc(const KFbxPropertyHandle& source) const;
    bool DisconnectDst(const KFbxPropertyHandle& destination) const;
    bool IsConnectedSrcProperty(const KFbxPropertyHandle& source) const;
    bool IsConnectedDstProperty(const KFbxPropertyHandle& destination) const;
    int GetSrcCount(KFbxConnectionPointFilter* filter = nullptr) const;
    int GetDstCount(KFbxConnectionPointFilter* filter = nullptr) const;
    KFbxPropertyHandle GetSrc(KFbxConnectionPointFilter* filter, int index) const;
    KFbxPropertyHandle GetDst(KFbxConnectionPointFilter* filter, int index) const;
    KFbxPropertyHandle FindSrc(KFbxConnectionPointFilter* filter, const char* name,
                               int start_index = 0) const;
    // From the newest connection to the oldest.
    void DisconnectAllSrc(KFbxConnectionPointFilter* filter = nullptr) const;
    void DisconnectAllDst() const;

    // Connections to objects. A class takes in the classes registered below it. Counting and indexing are
    // cheap enough to do at every step of a loop, even one that disconnects as it goes.

    bool ConnectSrcObject(const KFbxObject* object, int type = 0) const;
    bool ConnectDstObject(const KFbxObject* object, int type = 0) const;
    bool DisconnectSrcObject(const KFbxObject* object) const;
    bool DisconnectDstObject(const KFbxObject* object) const;
    bool IsConnectedSrcObject(const KFbxObject* object) const;
    bool IsConnectedDstObject(const KFbxObject* object) const;
    int GetSrcObjectCount() const;
    int GetSrcObjectCountByClass(const KFbxClassId& class_id) const;
    int GetDstObjectCountByClass(const KFbxClassId& class_id) const;
    KFbxObject* GetSrcObject(int index = 0) const;
    KFbxObject* GetSrcObjectByClass(const KFbxClassId& class_id, int index = 0) const;
    KFbxObject* GetDstObjectByClass(const KFbxClassId& class_id, int index = 0) const;
    KFbxObject* FindSrcObjectByClassAndName(const KFbxClassId& class_id, const char* name,
                                            int start_index = 0) const;
    void DisconnectAllSrcObjects() const;
    void DisconnectAllSrcObjectsByClass(const KFbxClassId& class_id) const;

    // Animation: null unless the owner holds takes. A null take name is the current take of the owner's
    // scene, and a null channel the curve of the property's node itself.

    KFCurveNode* GetKFCurveNode(bool create = false, const char* take_name = nullptr) const;
    KFCurveNode* CreateKFCurveNode(const char* take_name = nullptr) const;
    KFCurve* GetKFCurve(const char* channel = nullptr, const char* take_name = nullptr) const;
    KFCurve* GetKFCurveInCurrentTake(const char* channel = nullptr) const { return GetKFCurve(channel); }

private:
    KFbxPropertyPage* page_ = nullptr;
    int id_ = kNoPropertyId;
};

// A handle that knows the C++ type of its value: what scene classes hold as members and bind with
// PropertySetup. T is one of the types of KFbxValueKind, or an enumeration whose underlying type is int.
template <PropertyValueType T>
class TypedProperty : public KFbxPropertyHandle {
public:
    TypedProperty() = default;
    explicit TypedProperty(const KFbxPropertyHandle& property) : KFbxPropertyHandle(property) {}

    T Get() const { return KFbxPropertyHandle::Get<T>(); }
    bool Set(const T& value) const { return KFbxPropertyHandle::Set(&value, ValueKindOf<T>()); }

    bool Get(void* destination, KFbxValueKind kind) const {
        return KFbxPropertyHandle::Get(destination, kind);
    }
    bool Set(const void* source, KFbxValueKind kind, bool check_inherited = true) const {
        return KFbxPropertyHandle::Set(source, kind, check_inherited);
    }
};

}  // namespace zntkit
