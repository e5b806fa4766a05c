/*
 * Resolves the names by which textures, cameras and lights refer to media. ReadMediaSection maps
 * clip names to file paths and puts the paths into the scene's objects, ConnectBackgroundTextures
 * links cameras to textures by name, and ReadGobos copies projection settings to lights. Each
 * builds a map by name first and then applies it, so the scene's objects must exist before these
 * functions run.
 */
#include "toolkit/readers/fbx/v5/media.h"

#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"
#include "toolkit/readers/fbx/common/shading.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/model.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx5 {
namespace {

constexpr int kFirstClipWithOriginalFormat = 101;

// TextHash and the transparent std::equal_to<> let Find search with a string view, without
// building a KString.
template <class Value>
using ByName = HookMap<KString, Value, TextHash, std::equal_to<>>;

struct Gobo {
    KString file_name;
    bool ground_projection = false;
    bool volumetric = false;
    bool front_facing_volumetric = false;
};

// The relative name serves when it alone is given, or alone leads to a file.
KString ResolveMediaFileName(const KFbx& file, const fbx::MediaFile& media) {
    // An empty name stays empty, so that the test below can tell a missing name from a path.
    const auto join = [&](const KString& name) { return name.IsEmpty() ? name : file.GetFullFilePath(name); };
    const KString absolute = join(media.file_name);
    const KString relative = join(media.relative_name);
    // If neither path leads to a file, the absolute one is kept, provided it was given.
    return absolute.IsEmpty() || (!KFbxFileExists(absolute) && KFbxFileExists(relative)) ? relative
                                                                                         : absolute;
}

KString ReadMediaFileName(fbx::ReadContext& context) {
    KFbx& file = context.file;
    fbx::MediaFile media{file.FieldReadNamedString("Filename"),
                         file.FieldReadNamedString("RelativeFilename")};
    if (file.FieldReadNamedInt("Version") >= kFirstClipWithOriginalFormat) {
        media.original_format = fbx::ReadNamedBool(file, "OriginalFormat", true);
        media.original_file_name = file.FieldReadNamedString("OriginalFilename");
    }
    // When ExtractMedia succeeds, media.file_name is used as it stands, with no search for an
    // existing file.
    return fbx::ExtractMedia(context, media) ? media.file_name : ResolveMediaFileName(file, media);
}

ByName<KString> ReadClipFiles(fbx::ReadContext& context) {
    ByName<KString> files;
    ForEachClip(context.file, [&](const KString& name) {
        // The first clip of a name that yields a path wins. A clip without a path isn't stored, so
        // a later one of the same name can still fill the gap.
        if (name.IsEmpty() || files.contains(name)) return;
        if (const KString path = ReadMediaFileName(context); !path.IsEmpty())
            files.emplace(name, KFbxCleanPath(path));
    });
    return files;
}

// Null when the name is missing. The pointer leads into the map, so the map must outlive it.
template <class Value>
const Value* Find(const ByName<Value>& map, TextView name) {
    const auto found = map.find(std::string_view(name));
    return found != map.end() ? &found->second : nullptr;
}

void ReadGoboFields(KFbx& file, ByName<Gobo>& gobos) {
    // Only the path is given here; the three switches stay false unless "DrawComponent" supplies
    // them, in the order below.
    Gobo gobo{file.FieldReadNamedString("GoboPath")};
    if (const FieldScope components{file, "DrawComponent"}) {
        gobo.ground_projection = file.FieldReadInt() != 0;
        gobo.volumetric = file.FieldReadInt() != 0;
        gobo.front_facing_volumetric = file.FieldReadInt() != 0;
    }
    // The prefix is removed so that "LightGobo" entries can match the bare name. emplace keeps the
    // first of two gobos with equal names.
    gobos.emplace(KFbxRemoveNameSpacePrefix(file.FieldReadNamedString("GoboName")), std::move(gobo));
}

}  // namespace

void ForEachClip(KFbx& file, const std::function<void(const KString& name)>& visit) {
    const FieldBlock media{file, "Media"};
    if (!media) return;
    // "Video" occurs at two depths: this one is the block that holds the list, and the loop below
    // steps through the entries inside it.
    const FieldBlock videos{file, "Video"};
    if (!videos) return;
    while (const FieldScope video{file, "Video"}) {
        const KString name = fbx::ReadName(file);
        const BlockScope block{file};
        // visit runs while the clip's block is open, which ReadMediaFileName relies on to read the
        // clip's fields.
        if (block && std::string_view(file.FieldReadNamedString("Type")) == "Clip") visit(name);
    }
}

void ReadMediaSection(fbx::ReadContext& context) {
    const ByName<KString> files = ReadClipFiles(context);
    if (files.empty()) return;
    for (KFbxTexture* texture : context.scene->Sources<KFbxTexture>()) {
        const KString* const path = Find(files, texture->GetMediaName());
        if (!path) continue;
        texture->SetFileName(*path);
        // A relative name that the texture already has is kept.
        if (!*texture->GetRelativeFileName())
            texture->SetRelativeFileName(context.file.GetFolderFilePath(*path));
    }
    for (KFbxCamera* camera : context.scene->Sources<KFbxCamera>()) {
        // Up to here the background file name is used as a clip name. Without a match the camera
        // stays unchanged.
        if (const KString* path = Find(files, camera->GetBackgroundFileName()))
            camera->SetBackgroundTextureName(*path);
    }
    for (KFbxLight* light : context.scene->Sources<KFbxLight>()) {
        // ReadGobos sets this same property, so a gobo path that is really a clip name is replaced
        // only if the gobos were read before this point.
        if (const KString* path = Find(files, light->FileName.Get())) light->FileName.Set(*path);
    }
}

void ConnectBackgroundTextures(fbx::ReadContext& context) {
    // Several cameras can share a texture name, hence a list for each. If two textures have the
    // same name, SetBackgroundObject is called for both, in scene order.
    ByName<std::vector<KFbxCamera*>> cameras_by_texture;
    for (KFbxCamera* camera : context.scene->Sources<KFbxCamera>()) {
        if (const char* name = camera->GetBackgroundTextureName()) cameras_by_texture[name].push_back(camera);
    }
    for (KFbxTexture* texture : context.scene->Sources<KFbxTexture>()) {
        const auto* const cameras = Find(cameras_by_texture, texture->GetName());
        if (!cameras) continue;
        for (KFbxCamera* camera : *cameras) {
            camera->SetBackgroundObject(texture);
        }
    }
}

void ReadGobos(fbx::ReadContext& context) {
    KFbx& file = context.file;
    const FieldBlock manager{file, "GoboManager"};
    if (!manager) return;
    ByName<Gobo> gobos;
    // The gobos are gathered completely before the lights are read, so the pointers that Find
    // returns stay valid.
    while (const FieldScope field{file, "Gobo"}) {
        if (const BlockScope block{file}) ReadGoboFields(file, gobos);
    }
    while (const FieldScope field{file, "LightGobo"}) {
        // The field holds the model's name and then the gobo's. Both are read by position, so this
        // order must stay.
        const KFbxNode* const node = FindModel(context, file.FieldReadString());
        const Gobo* const gobo = Find(gobos, fbx::ReadName(file));
        KFbxLight* const light = node ? node->GetLight() : nullptr;
        if (!light || !gobo) continue;
        light->FileName.Set(gobo->file_name);
        light->DrawGroundProjection.Set(gobo->ground_projection);
        light->DrawVolumetricLight.Set(gobo->volumetric);
        light->DrawFrontFacingVolumetricLight.Set(gobo->front_facing_volumetric);
    }
}

}  // namespace zntkit::fbx5
