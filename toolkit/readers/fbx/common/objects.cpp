/*
 * Walks the "Definitions" and "Objects" sections through one shared section helper, turning each
 * object field into a header of values and, for the generic types, into a new object. Definitions
 * have to be read first: they give the list of type names that drives the walk over the objects,
 * and the templates laid on what is created. An object starts as an instance of the one it refers
 * to or, failing that, as a plain object of its class. Instances and templates are both charged to
 * the context's single allowance for copies.
 */
#include "toolkit/readers/fbx/common/objects.h"

#include "toolkit/geometry/deformers/cluster.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/readers/fbx/common/geometry.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/document/document.h"
#include "toolkit/scene/document/thumbnail.h"

namespace zntkit::fbx {
namespace {

void ReadPropertyTemplates(ReadContext& context) {
    while (const FieldScope field{context.file, "PropertyTemplate"}) {
        const KString class_name = context.file.FieldReadString();
        const KFbxClassId class_id = context.manager.FindClass(class_name.CStr());
        const BlockScope block{context.file};
        // Both scopes are left on `continue`, so a template of an unknown class, or one without a
        // block, is stepped over and the loop goes on to the next.
        if (!block || !class_id.IsValid()) continue;
        Owned<KFbxObject> object(
            context.manager.CreateObject(class_id, (class_name + "_TemplateObject").CStr()));
        // The map takes ownership only when the properties were read; otherwise `object` is
        // destroyed at the end of the pass and the class goes without this template.
        if (object && context.ReadProperties(*object)) context.templates.Add(class_id, std::move(object));
    }
}

// What follows the sub-type. Files that use names have room for a reference only.
void ReadHeaderExtras(ReadContext& context, ObjectHeader& header) {
    KFbx& file = context.file;
    const bool has_ids = context.dialect.syntax.object_keys == ObjectKeys::kIds;
    // With name keys the body runs exactly once. With ids it takes word and value pairs in
    // whatever order they come until the field is used up; a word it doesn't know takes just
    // itself.
    do {
        const std::string_view word = file.FieldReadString();
        if (word == "ReferenceTo") {
            header.reference = FindReferencedObject(context, file.FieldReadString());
        } else if (has_ids && word == "Doc") {
            // A key that finds no document leaves the default from ReadObjectHeader in place,
            // which keeps the header's document from turning null.
            if (auto* document = context.objects.Find<KFbxDocument>(context.ReadKey()))
                header.document = document;
        }
    } while (has_ids && file.FieldGetRemainingValueCount() > 0);
}

ObjectHeader ReadObjectHeader(ReadContext& context, const KString& type) {
    const ObjectKey key = context.ReadKey();
    // With name keys the key is itself the full name, so no separate name value is read; with ids
    // the name is the next value after the key.
    const auto* full_name = std::get_if<std::string_view>(&key);
    ObjectHeader header{.key = key,
                        .type = type.CStr(),
                        .sub_type = "",
                        .name = full_name ? KFbxRemoveNameSpacePrefix(*full_name) : ReadName(context.file),
                        .reference = nullptr,
                        .document = context.document};
    // In the file the sub-type follows the name, but the struct declares it earlier and
    // initializers run in member order. Reading it inside the braces would swap the two values.
    header.sub_type = context.file.FieldReadString();
    ReadHeaderExtras(context, header);
    return header;
}

KFbxClassId ParentOf(ClassKind kind) {
    if (kind == ClassKind::kGeometry) return BuiltInClass::KFbxGeometry;
    return kind == ClassKind::kNodeAttribute ? BuiltInClass::KFbxNodeAttribute
                                             : BuiltInClass::KFbxTakeNodeContainer;
}

// A rough size of what any object holds, for the allowance of copies.
constexpr std::int64_t kObjectBytes = 2048;

// What a clone of the object copies beyond its properties.
std::int64_t EstimateCloneBytes(const KFbxObject& object) {
    if (const auto* geometry = KFbxObjectCast<KFbxGeometry>(&object)) return EstimateCopyBytes(*geometry);
    if (const auto* thumbnail = KFbxObjectCast<KFbxThumbnail>(&object)) return thumbnail->GetSizeInBytes();
    if (const auto* cluster = KFbxObjectCast<KFbxCluster>(&object)) {
        // A cluster holds an index and a weight per control point: with a 4-byte int, 1000 points
        // give 1000 * 12 = 12000 bytes. The 64-bit factor keeps a large count from overflowing
        // int.
        return cluster->GetControlPointIndicesCount() * std::int64_t{sizeof(int) + sizeof(double)};
    }
    return 0;
}

// Null when the reference can't be instanced as a `required`.
KFbxObject* MakeInstance(ReadContext& context, KFbxObject& reference, const char* name,
                         KFbxClassId required) {
    // Loading comes before the estimate, which can only count what the object holds by then. A
    // reference that fails to load is handed back uncharged and keeps its own name.
    if (!reference.IsContentLoaded() && reference.LoadContent() == LoadContentResult::kFailed)
        return &reference;
    // The charge precedes the clone, so a refused copy is never made. Null sends the caller on to
    // create an ordinary object.
    if (!AllowInstance(context, reference)) return nullptr;
    Owned<KFbxObject> instance(reference.Clone(nullptr, CloneType::kInstance));
    if (!instance || !instance->IsA(required)) return nullptr;
    instance->SetInitialName(name);
    return instance.release();
}

}  // namespace

bool AllowInstance(ReadContext& context, const KFbxObject& reference) {
    // The cluster of 1000 points from above is charged 2048 + 12000 = 14048 bytes.
    return context.AllowCopiedBytes(kObjectBytes + EstimateCloneBytes(reference));
}

void ApplyTemplate(ReadContext& context, KFbxObject* object) {
    if (!object) return;
    // A refusal leaves the object as it was, without the template, and the callers still go on to
    // use it.
    if (context.AllowCopiedBytes(context.templates.EstimateCopyBytes(*object)))
        context.templates.ApplyPropertyTemplate(object);
}

bool ReadSection(ReadContext& context, std::string_view name, const std::function<void()>& read) {
    KFbx& file = context.file;
    const FieldScope section{file, name};
    if (!section) return true;
    // Only the file's error tells a damaged block from a field that has none.
    const KError earlier = file.GetError();
    // Cleared so that an error found after the block is opened can only stem from the block.
    // Without a new one, the earlier error is put back before `read` runs.
    file.GetError().ClearLastError();
    const BlockScope block{file};
    if (file.GetError().HasError()) return context.reader.Fail(KFbxReader::Error::kFileCorrupted);
    file.GetError() = earlier;
    if (block) read();
    return true;
}

bool ReadDefinitions(ReadContext& context, std::vector<KString>& object_types) {
    return ReadSection(context, "Definitions", [&] {
        HookSet<std::string_view> seen;
        while (const FieldScope field{context.file, "ObjectType"}) {
            const std::string_view type = context.file.FieldReadString();
            // A type listed twice counts once, and the templates under its second entry are
            // skipped too.
            if (!seen.insert(type).second) continue;
            // `seen` makes do with views of the file's text, but the list outlives the section and
            // needs copies.
            object_types.emplace_back(type);
            if (const BlockScope block{context.file}) ReadPropertyTemplates(context);
        }
    });
}

bool ReadObjectSection(ReadContext& context, std::span<const KString> object_types,
                       const std::function<void(const ObjectHeader&)>& read) {
    return ReadSection(context, "Objects", [&] {
        // The order of types is that of the definitions, so all objects of the first type are read
        // before those of the second, wherever they stand in the file. Objects of a type that
        // isn't listed aren't visited.
        for (const KString& type : object_types) {
            while (const FieldScope field{context.file, type.View()}) {
                const ObjectHeader header = ReadObjectHeader(context, type);
                if (const BlockScope block{context.file}) read(header);
            }
        }
    });
}

KFbxClassId GetClassForFbxTypeNames(KFbxManager& manager, const char* type, const char* sub_type,
                                    ClassKind kind) {
    const KString own_name = KString(type) + "_" + sub_type;
    // A generic lookup accepts any object class, yet a class registered below for a generic type
    // derives from KFbxTakeNodeContainer.
    const KFbxClassId required = kind == ClassKind::kGeneric ? KFbxObject::ClassId : ParentOf(kind);
    if (const KFbxClassId id = manager.FindClassByFbxTypeNames(type, sub_type); id.Is(required)) return id;
    // For the type "Geometry" and sub-type "Mesh" the names tried are "Mesh", "Geometry" and
    // "Geometry_Mesh", from the most specific on. A class that doesn't derive from `required` is
    // passed over.
    for (const char* name : {sub_type, type, own_name.CStr()}) {
        if (const KFbxClassId id = manager.FindClass(name); id.Is(required)) return id;
    }
    return manager.RegisterClass(own_name.CStr(), ParentOf(kind), nullptr, type, sub_type);
}

KFbxObject* ReadGenericObject(ReadContext& context, const ObjectHeader& header, ClassKind kind) {
    const KFbxClassId class_id = GetClassForFbxTypeNames(context.manager, header.type, header.sub_type, kind);
    const KFbxClassId required = kind == ClassKind::kGeneric ? KFbxObject::ClassId : ParentOf(kind);
    KFbxObject* const object =
        CreateGenericFromReference(context, header.name.CStr(), header.reference, class_id, required);
    if (!object) return nullptr;
    // Read after the template has been applied, so that what the file states for this object wins
    // over the template's values.
    context.ReadProperties(*object);
    header.document->ConnectSrcObject(object);
    return object;
}

KFbxObject* CreateGenericFromReference(ReadContext& context, const char* name, KFbxObject* reference,
                                       KFbxClassId class_id, KFbxClassId required) {
    // The type is checked before any loading or copying, so an unsuitable reference costs nothing.
    KFbxObject* object =
        reference && reference->IsA(required) ? MakeInstance(context, *reference, name, required) : nullptr;
    if (!object) object = context.manager.CreateObject(class_id, name);
    ApplyTemplate(context, object);
    return object;
}

}  // namespace zntkit::fbx
