/*
 * Collects MTL statements into definitions by name, and turns a definition into a surface and a
 * texture when Use first asks for it. AddFiles resolves the file names, AddFile opens them, and
 * ReadDefinitions passes the statements to Apply for the material being defined. An optional value
 * left empty makes CreateMaterial keep the surface's own default. Both in_use_ and the callers of
 * Use hold pointers into entries_, so its elements must not move or go while the library lives.
 */
#include "toolkit/readers/obj/material_library.h"

#include "platform/file_system.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/path.h"
#include "toolkit/geometry/shading/host_textures.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/readers/obj/statement_reader.h"

namespace zntkit::obj {
namespace {

// Three numbers or nothing: "0.2 0.4" gives no color, and as Apply assigns the result, such a line
// also clears a color set by an earlier one.
std::optional<KFbxDouble3> ReadColor(std::string_view text) {
    KFbxDouble3 color{};
    for (double& component : color) {
        const std::optional<double> value = TakeDouble(text);
        if (!value) return std::nullopt;
        component = *value;
    }
    return color;
}

void Apply(const Statement& statement, MaterialDefinition& definition) {
    auto [keyword, arguments] = statement;
    if (keyword == "Ka") {
        definition.ambient = ReadColor(arguments);
    } else if (keyword == "Kd") {
        definition.diffuse = ReadColor(arguments);
    } else if (keyword == "Ks") {
        definition.specular = ReadColor(arguments);
    } else if (keyword == "Ns") {
        definition.shininess = TakeDouble(arguments);
    } else if (keyword == "d" || keyword == "Tr") {
        // Programs disagree on whether "Tr" is the inverse of "d"; hosts have always had it as the same.
        definition.opacity = TakeDouble(arguments);
    } else if (keyword == "illum") {
        // Unlike the values above, an unreadable number keeps the model set so far, 2 by default.
        definition.illumination_model = TakeInt(arguments).value_or(definition.illumination_model);
    } else if (keyword == "map_Kd") {
        definition.diffuse_map = arguments;
    }
}

void SetColor(const std::optional<KFbxDouble3>& value, const TypedProperty<KFbxDouble3>& color,
              const TypedProperty<double>& factor) {
    if (!value) return;
    color.Set(*value);
    factor.Set(1.0);
}

KFbxSurfaceLambert* CreateSurface(KFbxManager& manager, const char* name,
                                  const MaterialDefinition& definition) {
    // Models below 2 get a Lambert surface, and the specular color and shininess are ignored. A
    // material without "illum" has model 2 and gets a Phong one.
    if (definition.illumination_model < MaterialDefinition::kFirstModelWithHighlights)
        return KFbxSurfaceLambert::Create(&manager, name);

    KFbxSurfacePhong* phong = KFbxSurfacePhong::Create(&manager, name);
    SetColor(definition.specular, phong->GetSpecularColor(), phong->GetSpecularFactor());
    if (definition.shininess) phong->GetShininessExponent().Set(*definition.shininess);
    return phong;
}

Material CreateMaterial(KFbxManager& manager, const char* name, const MaterialDefinition& definition) {
    KFbxSurfaceLambert* surface = CreateSurface(manager, name, definition);
    SetColor(definition.ambient, surface->GetAmbientColor(), surface->GetAmbientFactor());
    SetColor(definition.diffuse, surface->GetDiffuseColor(), surface->GetDiffuseFactor());
    if (definition.opacity) {
        surface->GetTransparentColor().Set({1.0, 1.0, 1.0});
        // Opacity and transparency are opposites: "d 0.25" gives a factor of 0.75 on white.
        surface->GetTransparencyFactor().Set(1.0 - *definition.opacity);
    }
    if (!definition.diffuse_map) return {surface, nullptr};

    KFbxTexture* texture = KFbxTexture::Create(&manager, name);
    texture->SetFileName(*definition.diffuse_map);
    ConnectTextureForHosts(*surface, texture);
    return {surface, texture};
}

}  // namespace

MaterialLibrary::MaterialLibrary(KFbxManager& manager, TextView model_path)
    : manager_(manager), model_folder_(KFbxExtractFolder(KFbxCleanPath(model_path))) {}

bool MaterialLibrary::AddFiles(std::string_view names) {
    bool complete = !names.empty();
    for (std::string_view name = TakeWord(names); !name.empty(); name = TakeWord(names)) {
        bool whole = true;
        // The current folder is tried just when the model's folder gives no file. A name over the
        // limit opens nothing and makes the result false, but the loop goes on to the names after
        // it.
        const bool added = name.size() <= limits::kMaxLibraryNameLength &&
                           (AddFile(KFbxJoinAndCleanPath(model_folder_, name), whole) ||
                            AddFile(KFbxCleanPath(name), whole));
        complete = complete && added && whole;
    }
    return complete;
}

bool MaterialLibrary::AddFile(const KString& path, bool& whole) {
    if (files_read_.contains(path)) return true;
    const platform::File file = platform::OpenFile(path, "rb");
    if (!file) return false;
    // Noted after opening, so a path that couldn't be opened is tried again when it is named
    // again.
    files_read_.insert(path);
    whole = ReadDefinitions(file.get());
    return true;
}

bool MaterialLibrary::ReadDefinitions(std::FILE* file) {
    StatementReader statements(file, Continuation::kNone);
    MaterialDefinition* current = nullptr;
    while (std::optional<Statement> statement = statements.Next()) {
        if (statement->keyword == "newmtl") {
            // A repeated name leaves `current` null, so its statements are skipped up to the next
            // "newmtl", like those before the first one. Since `current` is replaced at each
            // insertion, it never outlives a change to the map.
            const auto [entry, is_new] = entries_.try_emplace(HookString(TakeWord(statement->arguments)));
            current = is_new ? &entry->second.definition : nullptr;
        } else if (current) {
            Apply(*statement, *current);
        }
    }
    return !statements.StoppedAtLongLine();
}

const Material* MaterialLibrary::Use(std::string_view name) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        // Looks among materials already created: with "Wood" defined, "wood" finds nothing until
        // "Wood" itself has been used.
        const auto similar = in_use_.find(KString(name).Lower());
        return similar == in_use_.end() ? nullptr : similar->second;
    }

    Entry& entry = found->second;
    if (!entry.material.surface) {
        entry.material = CreateMaterial(manager_, found->first.c_str(), entry.definition);
        // The first one stays: once "Wood" and then "WOOD" have been used, "wood" stands for
        // "Wood".
        in_use_.try_emplace(KString(name).Lower(), &entry.material);
        if (entry.material.texture) uses_textures_ = true;
    }
    return &entry.material;
}

}  // namespace zntkit::obj
