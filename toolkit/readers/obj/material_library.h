#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

#include "toolkit/core/math/vector.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/string.h"

namespace zntkit {

class KFbxManager;
class KFbxSurfaceMaterial;
class KFbxTexture;

namespace obj {

// What a "usemtl" statement selects. Both objects belong to the manager.
struct Material {
    KFbxSurfaceMaterial* surface = nullptr;
    KFbxTexture* texture = nullptr;  // the diffuse one, if any
};

// What follows one "newmtl" statement.
struct MaterialDefinition {
    static constexpr int kFirstModelWithHighlights = 2;

    std::optional<KFbxDouble3> ambient;
    std::optional<KFbxDouble3> diffuse;
    std::optional<KFbxDouble3> specular;
    std::optional<double> shininess;
    std::optional<double> opacity;
    std::optional<HookString> diffuse_map;
    int illumination_model = kFirstModelWithHighlights;
};

// The materials of all MTL files that one model names. Each file is read once, and a material is created when
// it is first asked for.
class MaterialLibrary {
public:
    MaterialLibrary(KFbxManager& manager, TextView model_path);

    // Looks for each name in the model's folder, then in the current one. False when there is no name, or one
    // leads to no regular file or to one that holds a line too long to read, whose definitions before that
    // line are kept; the others count all the same. The first definition of a material stands.
    bool AddFiles(std::string_view names);

    // A name that no file defines may still stand for a material in use that differs only in letter case.
    // Null otherwise; good while the library lives.
    const Material* Use(std::string_view name);

    bool UsesTextures() const { return uses_textures_; }

    struct Entry {
        MaterialDefinition definition;
        Material material;
    };
    // The definitions by the names that the files give them.
    using Entries = HookMap<HookString, Entry, KeyedTextHash, std::equal_to<>>;

private:
    // False where there is no regular file; `whole` is cleared where its statements stopped short of its end.
    bool AddFile(const KString& path, bool& whole);
    bool ReadDefinitions(std::FILE* file);

    KFbxManager& manager_;
    KString model_folder_;
    HookSet<KString> files_read_;
    Entries entries_;
    HookMap<KString, const Material*> in_use_;  // by lower-cased name
    bool uses_textures_ = false;
};

}  // namespace obj
}  // namespace zntkit
