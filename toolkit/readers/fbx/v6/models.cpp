/*
 * Builds a node and its attribute from one model block. ReadModel sets the order: the node's
 * fields, then the attribute, then the property block, and last the corrections that need both
 * objects in place. CreateNodeAttribute picks a reader by kind, and also serves attributes that
 * stand as objects of their own. The camera placement travels by reference through these calls, so
 * the values from a camera's fields are still at hand after its properties have been read over
 * them.
 */
#include "toolkit/readers/fbx/v6/models.h"

#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/readers/fbx/common/geometry.h"
#include "toolkit/readers/fbx/common/nodes.h"
#include "toolkit/readers/fbx/common/objects.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/readers/fbx/v6/properties.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/document/camera_settings.h"

namespace zntkit::fbx6 {
namespace {

template <class Geometry, auto kRead>
Geometry* CreateGeometry(fbx::ReadContext& context, const char* name, KFbxObject* reference) {
    Geometry* const geometry = fbx::CreateFromReference<Geometry>(context, name, reference);
    // Null from the creation goes straight back to the caller, and the fields of the block stay
    // unread.
    if (geometry) kRead(context, *geometry);
    return geometry;
}

// Gives the node the attribute that the model names, or else makes one from the model's block and answers
// true.
bool ReadNodeAttributeReference(fbx::ReadContext& context, KFbxNode& node, std::string_view kind,
                                CameraPlacement& last_camera) {
    const std::string_view reference_name = context.file.FieldReadNamedString("NodeAttributeRefTo");
    const std::string_view key = context.file.FieldReadNamedString("NodeAttributeName");
    KFbxObject* reference = nullptr;
    // With both names, the reference is looked up and serves as the base of a new attribute. With
    // the key alone, an object already known by it is shared. In the remaining cases the attribute
    // is made without a reference.
    if (!key.empty() && !reference_name.empty()) {
        reference = fbx::FindReferencedObject(context, reference_name);
    } else if (KFbxObject* named = key.empty() ? nullptr : context.objects.Find(key)) {
        // An object of another class under this key gives the node no attribute. The answer is
        // false either way, so ReadModel skips the properties marked for an attribute.
        if (auto* shared = KFbxObjectCast<KFbxNodeAttribute>(named)) node.SetNodeAttribute(shared);
        return false;
    }

    KFbxNodeAttribute* const attribute =
        CreateNodeAttribute(context, kind, KFbxRemoveNameSpacePrefix(key).CStr(), reference, last_camera);
    if (!attribute) return false;
    // The map takes the full key, while the attribute's own name has lost its prefix. A later
    // model that gives only this key finds the attribute here and shares it.
    if (!key.empty()) context.objects.Insert(key, *attribute);
    node.SetNodeAttribute(attribute);
    return true;
}

// A template or a reference may have given the node properties that belong to its attribute.
void HandOverProperties(const KFbxNode& node, const KFbxNodeAttribute& attribute) {
    // The walk goes over the attribute's properties and destroys only those of the node, so it
    // never loses its place.
    const KFbxPropertyHandle& root = attribute.RootProperty;
    for (auto property = root.GetFirstDescendant(); property.IsValid();
         property = root.GetNextDescendant(property)) {
        KFbxPropertyHandle stray =
            node.RootProperty.FindChildOfDataType(property.GetName(), property.GetDataType());
        // A property that the node's class template has too is the node's own and stays, even if
        // the attribute has one of the same name and type.
        if (!stray.IsValid() || node.GetClassTemplate().FindChild(property.GetName()).IsValid()) continue;
        property.CopyValue(stray);
        stray.Destroy();
    }
}

// The properties of a producer camera may be stale; its fields are not.
void RestoreProducerCamera(KFbxCamera& camera, const CameraPlacement& placement) {
    // The position alone decides. If it matches, a differing up vector or interest is left as the
    // properties set it.
    if (!(KFbxVector4(camera.Position.Get()) != KFbxVector4(placement.position))) return;
    camera.Position.Set(placement.position);
    camera.UpVector.Set(placement.up);
    camera.InterestPosition.Set(placement.interest);
}

}  // namespace

KFbxNodeAttribute* CreateNodeAttribute(fbx::ReadContext& context, std::string_view kind, const char* name,
                                       KFbxObject* reference, CameraPlacement& last_camera) {
    if (kind == "Mesh") return CreateGeometry<KFbxMesh, fbx::ReadMesh>(context, name, reference);
    if (kind == "Nurb") return CreateGeometry<KFbxNurb, fbx::ReadNurb>(context, name, reference);
    if (kind == "Patch") return CreateGeometry<KFbxPatch, fbx::ReadPatch>(context, name, reference);
    KFbxNodeAttribute* const attribute = fbx::CreateNodeAttribute(context, kind, name, reference);
    if (const auto* camera = KFbxObjectCast<KFbxCamera>(attribute)) {
        // Taken while the camera has only its fields, since the callers read the property block
        // later. Attributes of other classes leave the last placement as it was.
        last_camera = {camera->Position.Get(), camera->UpVector.Get(), camera->InterestPosition.Get()};
    }
    return attribute;
}

void ReadModel(fbx::ReadContext& context, KFbxNode& node, std::string_view kind,
               CameraPlacement& last_camera) {
    fbx::ReadNodeFields(context, node);
    const bool own_attribute = ReadNodeAttributeReference(context, node, kind, last_camera);
    // A shared attribute got its marked properties from the model that created it, so a second
    // user must not write over them.
    ReadPropertiesAndFlags(context, node,
                           own_attribute ? AttributeProperties::kAdmitted : AttributeProperties::kSkipped);
    node.UpdatePivotsFromProperties();
    fbx::ReadMultiLayerAndMultiTake(context.file, node);

    // Both steps must follow the property block: the first moves what it left on the node, and the
    // second puts back what it may have overwritten in the camera.
    if (const KFbxNodeAttribute* attribute = node.GetNodeAttribute()) HandOverProperties(node, *attribute);
    if (KFbxCamera* camera = node.GetCamera(); camera && FindProducerCamera(node.GetName()))
        RestoreProducerCamera(*camera, last_camera);
}

}  // namespace zntkit::fbx6
