// "Definitions" and "Objects": which objects a file has, and how each comes into being.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

// Calls `read` inside the block of a top-level section. One that is absent is no failure; one that is present
// but doesn't parse is, with the reader's error set.
bool ReadSection(ReadContext& context, std::string_view name, const std::function<void()>& read);

// Lists each object type once, in the file's order, and fills the context's templates. Fails as ReadSection.
bool ReadDefinitions(ReadContext& context, std::vector<KString>& object_types);

// The values of an object's field. The views are good while the object is read.
struct ObjectHeader {
    ObjectKey key;
    const char* type;
    const char* sub_type;
    KString name;            // without its prefix
    KFbxObject* reference;   // the object that this one is an instance of, or null
    KFbxDocument* document;  // the one that it belongs to; never null
};

// Calls `read` inside the block of each object, type by type. Fails as ReadSection.
bool ReadObjectSection(ReadContext& context, std::span<const KString> object_types,
                       const std::function<void(const ObjectHeader&)>& read);

// Creates and reads an object of any type but "SceneInfo", "Model" and "NodeAttribute", characters and
// character poses, which are each version's own. The object joins its document; entering it in the context's
// map is left to the caller. Null when there is nothing to enter.
KFbxObject* ReadObject(ReadContext& context, const ObjectHeader& header);

// What an unknown class of a file has to derive from.
enum class ClassKind { kGeneric, kGeometry, kNodeAttribute };

// The class that a type and a sub-type name, else one that is registered for them now. Never the null class.
KFbxClassId GetClassForFbxTypeNames(KFbxManager& manager, const char* type, const char* sub_type,
                                    ClassKind kind = ClassKind::kGeneric);
// As ReadObject, for an object of which only the properties are known.
KFbxObject* ReadGenericObject(ReadContext& context, const ObjectHeader& header,
                              ClassKind kind = ClassKind::kGeneric);

// An instance of the reference, or a new object of the class when there is none or it isn't a `required`;
// either way with the template of its class applied. A reference whose content can't be loaded is used
// itself.
KFbxObject* CreateGenericFromReference(ReadContext& context, const char* name, KFbxObject* reference,
                                       KFbxClassId class_id, KFbxClassId required = KFbxObject::ClassId);

// Counts an instance of the reference against the file's allowance for copies. Past that, false, with an
// error on the reader.
bool AllowInstance(ReadContext& context, const KFbxObject& reference);
// Gives the object what the template of its class sets. Every object of the class takes the properties that
// the template adds at no cost in bytes, so they count against the allowance for copies; past that, nothing,
// with an error on the reader.
void ApplyTemplate(ReadContext& context, KFbxObject* object);

template <class T>
T* CreateFromReference(ReadContext& context, const char* name, KFbxObject* reference) {
    return KFbxObjectCast<T>(CreateGenericFromReference(context, name, reference, T::ClassId, T::ClassId));
}

}  // namespace zntkit::fbx
