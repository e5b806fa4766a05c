#include "toolkit/readers/fbx/v6/reader.h"

#include "toolkit/geometry/conversion/layer_texture_converter.h"
#include "toolkit/readers/fbx/common/connections.h"
#include "toolkit/readers/fbx/common/settings.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/readers/fbx/common/takes.h"
#include "toolkit/readers/fbx/v6/objects.h"
#include "toolkit/readers/fbx/v6/properties.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

constexpr fbx::Dialect kDialect{.read_properties = fbx6::ReadPropertiesAndFlags, .read_blob = fbx6::ReadBlob};

// A model's attribute has no name of its own, so what is meant for it is connected to the model.
KFbxObject* RedirectConnectionTarget(const KFbxObject& source, KFbxObject& destination) {
    const KFbxNode* const node = KFbxObjectCast<KFbxNode>(&destination);
    const bool for_attribute = node && (source.IsA(BuiltInClass::KFbxDeformer) ||
                                        source.IsA(BuiltInClass::KFbxGeometryWeightedMap) ||
                                        (source.IsA(BuiltInClass::KFbxTexture) && node->GetLight()));
    return for_attribute ? node->GetNodeAttributeByIndex(0) : &destination;
}

void ReadDocumentName(fbx::ReadContext& context) {
    const FieldBlock block{context.file, "Document"};
    context.document->SetInitialName(block ? context.file.FieldReadNamedString("Name") : "");
}

void CompleteScene(KFbxScene& scene) {
    scene.ConvertMaterialElements();
    scene.FillTextureLayerElements();
    scene.FixInheritType(scene.GetRootNode());
    fbx::ResolveCameraSwitcherIndexes(scene);
    fbx::RebuildTrimRegions(scene);
    KFbxLayerTextureConverter(scene.GetManager()).ConvertScene(&scene);
}

}  // namespace

KFbxReaderFbx6::KFbxReaderFbx6(KFbxManager& manager, KFbxImporter& importer)
    : FbxReaderBase(manager, importer, kDialect) {}

bool KFbxReaderFbx6::ReadSections(fbx::ReadContext& context) {
    KFbxScene* const scene = context.scene;
    ReadDocumentName(context);
    fbx::ReadReferences(context);
    std::vector<KString> object_types;
    if (!fbx::ReadDefinitions(context, object_types)) return false;

    if (scene) fbx::ReadSwitcherSection(context);
    context.file.FieldListRewind();
    if (!fbx6::ReadObjects(context, object_types, last_camera_)) return false;
    if (scene) {
        context.objects.Replace(fbx::kRootNodeName, *scene->GetRootNode());
        fbx::AdoptCamerasAndSwitcher(context);
        fbx::ReadSceneSettings(context);
    }

    if (!fbx::ReadConnections(context, {.redirect = RedirectConnectionTarget}) || !fbx::ReadTakes(context))
        return false;
    if (scene) CompleteScene(*scene);
    return true;
}

}  // namespace zntkit
