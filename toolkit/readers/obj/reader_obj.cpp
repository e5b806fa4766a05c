#include "toolkit/readers/obj/reader_obj.h"

#include <utility>

#include "toolkit/core/arena.h"
#include "toolkit/core/path.h"
#include "toolkit/core/renaming_strategy.h"
#include "toolkit/io/import/options/format_options.h"
#include "toolkit/readers/obj/mesh_builder.h"
#include "toolkit/readers/obj/parser.h"
#include "toolkit/readers/obj/surface_builder.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// Puts the parts of a model into a scene, under names that don't repeat. Its record of the names draws on
// `memory`, which must outlast it; the scene's objects take their own copies.
class SceneBuilder {
public:
    SceneBuilder(obj::Model& model, KFbxScene& scene, std::pmr::memory_resource& memory)
        : model_(model), scene_(scene), renamer_(&memory) {}

    void AddSurfaces() {
        for (const KFbxObjSurface& surface : model_.surfaces) {
            Owned<KFbxNode> node = CreateNode(surface.group_name);
            if (obj::BuildSurface(surface, model_.vertices, *node))
                scene_.GetRootNode()->AddChild(node.release());
        }
    }

    KFbxNode& AddReferenceNode(TextView file_name) {
        const KString name = KFbxExtractFileName(file_name, false) + "_root";
        KFbxNode* node = KFbxNode::Create(scene_.GetManager(), name.CStr());
        scene_.GetRootNode()->AddChild(node);
        return *node;
    }

    bool AddGroups(KFbxNode& parent, bool textured) {
        obj::MeshBuilder meshes(model_);
        for (auto& [name, group] : model_.groups) {
            Owned<KFbxNode> node = CreateNode(name);
            if (!meshes.Build(std::move(group), *node)) return false;
            if (textured) node->SetShadingMode(ShadingMode::kFull);
            parent.AddChild(node.release());
        }
        return true;
    }

private:
    Owned<KFbxNode> CreateNode(TextView wanted_name) {
        KName name(wanted_name);
        renamer_.Rename(name);
        return Owned<KFbxNode>(KFbxNode::Create(scene_.GetManager(), name.GetCurrentName().CStr()));
    }

    obj::Model& model_;
    KFbxScene& scene_;
    KNumberRenamingStrategy renamer_;
};

}  // namespace

bool KFbxReaderObj::FileOpen(TextView name) {
    FileClose();
    file_name_ = name;
    file_ = platform::OpenFile(name, "rb");
    return file_ || Fail(Error::kFileNotOpened);
}

bool KFbxReaderObj::CloseFile() {
    file_name_.clear();
    return !file_ || platform::CloseChecked(std::move(file_));
}

Owned<KFbxStreamOptions> KFbxReaderObj::GetReadOptions(bool /*parse_file*/) {
    return Owned<KFbxStreamOptions>(KFbxStreamOptionsObjReader::Create(&GetManager(), ""));
}

bool KFbxReaderObj::Read(KFbxDocument* document, KFbxStreamOptions* options) {
    KFbxScene* scene = RequireScene(document);
    if (!scene || !RequireOptions<KFbxStreamOptionsObjReader>(options)) return false;
    if (!scene->GetRootNode()) return Fail(Error::kInvalidDocumentHandle);
    if (!file_ || !platform::Seek(file_.get(), 0)) return Fail(Error::kFileNotOpened);

    obj::MaterialLibrary materials(GetManager(), file_name_);
    // What the read builds on its way to the scene goes with it, and nothing in the scene may point into it.
    Arena arena;
    obj::Model model(&arena);
    const bool parsed = obj::Parse(file_.get(), materials, model);
    AppendMessage(model.warnings);

    // The surfaces that came before a fault are kept, since each is complete in itself.
    SceneBuilder builder(model, *scene, arena);
    builder.AddSurfaces();
    if (!parsed) return false;

    const bool wants_reference = options->IsOn(format_option::kReferenceNode);
    KFbxNode& parent = wants_reference ? builder.AddReferenceNode(file_name_) : *scene->GetRootNode();
    return builder.AddGroups(parent, materials.UsesTextures());
}

}  // namespace zntkit
