/*
 * Reads the "Documents" section and enters each document that has a block in the context's map by
 * its id, along with its root node if it names one. The first entry fills the document that the
 * context already has; later ones get a new object of the class that their type names.
 */
#include "toolkit/readers/fbx/v7/documents.h"

#include "toolkit/readers/fbx/common/document_info.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx7 {
namespace {

// A "RootNode" field with this value counts the same as a missing field.
constexpr std::int64_t kNoRootNode = -1;

// Null when the type names a class of another kind.
KFbxDocument* CreateDocument(KFbxManager& manager, const char* type, const char* name, bool has_root_node) {
    // The type is tried as a file type name, then as a class name. If both fail, the presence of a
    // root node decides between a scene and a plain document. A type that is found but isn't a
    // document gives null, which the caller reports as corruption.
    KFbxClassId class_id = manager.FindClassByFbxTypeNames(type, "");
    if (!class_id.IsValid()) class_id = manager.FindClass(type);
    if (!class_id.IsValid()) class_id = has_root_node ? KFbxScene::ClassId : KFbxDocument::ClassId;
    if (!class_id.Is(KFbxDocument::ClassId)) return nullptr;
    return KFbxObjectCast<KFbxDocument>(manager.CreateObject(class_id, name));
}

void RegisterRootNode(fbx::ReadContext& context, KFbxDocument& document, std::int64_t id) {
    const KFbxScene* const scene = KFbxObjectCast<KFbxScene>(&document);
    // A scene brings its own root node, which takes the id from the file. A plain document has
    // none, so a node is made for it.
    KFbxNode* const root = scene ? scene->GetRootNode() : KFbxNode::CreateInScene(&document, "RootNode");
    if (root) context.objects.Insert(id, *root);
}

bool ReadDocument(fbx::ReadContext& context, bool is_main) {
    KFbx& file = context.file;
    // The id, name and type are successive values of the field, so they have to be read in this
    // order and before its block is opened.
    const std::int64_t id = file.FieldReadInt64();
    const char* const name = file.FieldReadString();
    const char* const type = file.FieldReadString();
    const BlockScope block{file};
    // An entry without a block is passed over without an error, and still counts as the first one
    // for the caller.
    if (!block) return true;

    const std::int64_t root_id = file.FieldReadNamedInt64("RootNode", kNoRootNode);
    KFbxDocument* const document =
        is_main ? context.document : CreateDocument(context.manager, type, name, root_id != kNoRootNode);
    if (!document) return context.reader.Fail(KFbxReader::Error::kFileCorrupted);
    if (is_main) document->SetInitialName(name);
    context.objects.Insert(id, *document);
    if (root_id != kNoRootNode) RegisterRootNode(context, *document, root_id);

    context.ReadProperties(*document);
    if (KFbxDocumentInfo* info = fbx::ReadSceneInfo(context)) document->SetDocumentInfo(info);
    return true;
}

}  // namespace

bool ReadDocuments(fbx::ReadContext& context) {
    const FieldBlock section{context.file, "Documents"};
    if (!section) return true;
    // The count serves only to reject an empty section; the loop goes by the fields that are
    // there.
    if (context.file.FieldReadNamedInt("Count") < 1)
        return context.reader.Fail(KFbxReader::Error::kFileCorrupted);
    for (bool is_main = true; const FieldScope field{context.file, "Document"}; is_main = false) {
        if (!ReadDocument(context, is_main)) return false;
    }
    return true;
}

}  // namespace zntkit::fbx7
