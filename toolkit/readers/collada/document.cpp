/*
 * Drives the reading of a whole document from its root. ImportCollada checks the root and the
 * version, reads the asset element, then hands each later child in document order to
 * MainStructure, which uses a table to pass libraries to the readers of their items. Two things
 * leave document order: images and effects are read together with the first materials library, and
 * animations are queued until the other elements have been read. Results gather in the shared
 * Context, and the first reader that answers false ends the read.
 */
#include "toolkit/readers/collada/document.h"

#include <cmath>
#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/readers/collada/animation.h"
#include "toolkit/readers/collada/cameras_and_lights.h"
#include "toolkit/readers/collada/controllers.h"
#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/geometry.h"
#include "toolkit/readers/collada/materials.h"
#include "toolkit/readers/collada/nodes.h"
#include "toolkit/readers/collada/scanners.h"
#include "toolkit/readers/collada/scene_copy.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit::collada {
namespace {

constexpr int kSupportedMajor = 1;
constexpr int kSupportedMinor = 4;

// The float literal is slightly below 0.0001 once widened to double, so a unit written as exactly
// 0.0001 is still accepted.
constexpr double kSmallestUnitInMeters = 0.0001f;
constexpr double kCentimetersPerMeter = 100.0;

constexpr KFbxAxisSystem kYUp{UpVector::kY, FrontVector::kSecond, Handedness::kRight};
constexpr std::pair<std::string_view, KFbxAxisSystem> kAxisSystems[] = {
    {"X_UP", {UpVector::kX, FrontVector::kSecond, Handedness::kRight}},
    {"Y_UP", kYUp},
    {"Z_UP", {UpVector::kZ, FrontVector::kNegativeSecond, Handedness::kRight}},
};

bool CheckVersion(Context& context, std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == text.npos) return context.report.AddError("Bad syntax for version number (", text, ")");

    std::string_view major = text.substr(0, point);
    std::string_view minor = text.substr(point + 1);
    // Cuts off a third part, so "1.4.1" gives major 1 and minor 4. Without a second point, find
    // gives npos and the whole rest is kept.
    minor = minor.substr(0, minor.find('.'));
    const std::pair version{DaeParseInt(major), DaeParseInt(minor)};
    const std::pair supported{kSupportedMajor, kSupportedMinor};
    // Pairs compare the major number first, so 2.0 and 1.5 count as newer than 1.4, and 1.3 as
    // older. Both cases only warn, and the read goes on.
    if (version > supported) {
        context.report.AddWarning("Collada format ", text, " newer than supported format ", kSupportedMajor,
                                  ".", kSupportedMinor, ".*. Might be weakly supported.");
    } else if (version < supported) {
        context.report.AddWarning("Old Collada format (", text,
                                  "). This format is weakly supported and could cause read errors. "
                                  "There is strong support for Collada format ",
                                  kSupportedMajor, ".", kSupportedMinor, ".*.");
    }
    return true;
}

KFbxAxisSystem ReadAxisSystem(Context& context, XmlNode up_axis) {
    for (const auto& [name, axes] : kAxisSystems) {
        if (ascii::Trim(up_axis.Text()) == name) return axes;
    }
    context.report.AddWarning("Unrecognized up_axis value: ", up_axis.Text());
    return kYUp;
}

KFbxUnitScale ReadUnit(Context& context, XmlNode unit) {
    const std::string_view text = unit.AttributeOr("meter");
    double meters = LeadingDouble(text);
    // isfinite is needed because NaN compares false with everything and would pass the range test.
    // Zero and negative sizes fail the second test.
    if (!std::isfinite(meters) || meters < kSmallestUnitInMeters) {
        context.report.AddWarning("Meter conversion factor is too small or invalid: ", text,
                                  ". Using 1 instead.");
        meters = 1.0;
    }
    // The scale counts centimetres: a "meter" of 0.0254 gives 2.54, and the fallback of 1 gives
    // 100.
    return KFbxUnitScale(meters * kCentimetersPerMeter);
}

void ReadContributor(XmlNode contributor, KFbxDocumentInfo& info) {
    for (const XmlNode child : contributor.Children()) {
        if (child.Name() == "author") info.Author = child.Content();
        if (child.Name() == "comments") info.Comment = child.Content();
    }
}

// The axes and the unit are only recorded: nothing in the scene is converted.
void ImportAsset(Context& context, XmlNode asset, KFbxDocumentInfo& info) {
    KFbxGlobalSettings& settings = *context.scene.GetGlobalSettings();
    for (const XmlNode child : asset.Children()) {
        const std::string_view name = child.Name();
        if (name == "up_axis") settings.SetAxisSystem(ReadAxisSystem(context, child));
        if (name == "unit") settings.SetSystemUnit(ReadUnit(context, child));
        if (name == "contributor") ReadContributor(child, info);
        if (name == "title") info.Title = child.Content();
        if (name == "subject") info.Subject = child.Content();
        if (name == "keywords") info.Keywords = child.Content();
        if (name == "revision") info.Revision = child.Content();
    }
}

// Only notes the element. ImportCollada reads it after the libraries and the scene, so an
// animation may stand before what it targets.
bool DeferAnimation(Context& context, XmlNode animation) {
    context.animations.push_back(animation);
    return true;
}

// A row of the table below. import_item is called for each child of the library named `item`, and
// false from it ends the read.
struct LibraryKind {
    std::string_view name;
    std::string_view type;  // of the plain "library" element of older documents
    std::string_view item;
    bool (*import_item)(Context&, XmlNode);
};

constexpr LibraryKind kLibraryKinds[] = {
    {"library_geometries", "GEOMETRY", "geometry", ImportGeometry},
    {"library_controllers", "CONTROLLER", "controller", ImportController},
    {"library_animations", "ANIMATION", "animation", DeferAnimation},
    {"library_materials", "MATERIAL", "material", ImportMaterial},
    {"library_effects", "", "effect", ImportEffect},
    {"library_images", "IMAGE", "image", ImportImage},
    {"library_cameras", "CAMERA", "camera", ImportCamera},
    {"library_lights", "LIGHT", "light", ImportLight},
    {"library_visual_scenes", "", "visual_scene", ImportVisualScene},
};

const LibraryKind* FindLibraryKind(std::string_view name, std::string_view type = "") {
    for (const LibraryKind& kind : kLibraryKinds) {
        // An empty type must not match, or a name that is not in the table would find the effects
        // row, whose type is empty. A "library" element of type "GEOMETRY" finds the geometry row
        // by its type alone.
        if (kind.name == name || (!type.empty() && kind.type == type)) return &kind;
    }
    return nullptr;
}

void WarnOfUnsupportedLibrary(Context& context, std::string_view name) {
    context.report.AddWarningOnce(name, "library type not supported: ", name);
}

bool ImportLibrary(Context& context, XmlNode library) {
    const std::string_view type = library.AttributeOr("type");
    const LibraryKind* kind = FindLibraryKind(library.Name(), type);
    if (!kind) {
        // Physics is known but not read, so it only warns. Any other type without a row, or a
        // missing one, is an error.
        if (type != "PHYSICS") return context.report.AddError("Unrecognized library element: ", type);
        WarnOfUnsupportedLibrary(context, type);
        return true;
    }
    for (const XmlNode item : library.Children(kind->item)) {
        if (!kind->import_item(context, item)) return false;
    }
    return true;
}

// The children of the root. Images and effects are read where the materials stand, wherever they are.
class MainStructure {
public:
    // The three libraries are looked up in advance, because Import has to know whether a library
    // has a user that may stand later in the document.
    MainStructure(Context& context, XmlNode root)
        : context_(context),
          images_(root.Child("library_images")),
          effects_(root.Child("library_effects")),
          materials_(root.Child("library_materials")) {}

    bool Import(XmlNode element) const {
        const std::string_view name = element.Name();
        if (name == "scene") return ImportScene(context_, element) && CheckIsLast(element);
        if (name == "library_materials") return ImportMaterials(element);

        // Effects and images are not read at their own place, as ImportMaterials fetches both.
        // These branches only warn when the library that would use them is absent.
        if (name == "library_effects") {
            if (!materials_) WarnOfUnusedLibrary(name, "library_materials");
        } else if (name == "library_images") {
            if (!effects_) WarnOfUnusedLibrary(name, "library_effects");
        } else if (name == "library") {
            context_.report.AddWarningOnce(name, "structure library is deprecated in Collada 1.4.");
            return ImportLibrary(context_, element);
        } else if (FindLibraryKind(name)) {
            return ImportLibrary(context_, element);
        } else if (IsOneOf(name,
                           {"library_nodes", "library_physics_materials", "library_physics_models",
                            "library_physics_scenes", "library_force_fields", "library_animation_clips"})) {
            WarnOfUnsupportedLibrary(context_, name);
        } else {
            context_.report.AddWarning("unknown structure in the main structure: <", name, ">");
        }
        return true;
    }

private:
    bool ImportMaterials(XmlNode library) const {
        // Only the library that the constructor found pulls in the other two, so further material
        // libraries do not read them again. Images come before effects and effects before
        // materials, so that each step can refer to what the one before it stored.
        if (library == materials_) {
            if (images_ && !ImportLibrary(context_, images_)) return false;
            if (!effects_ || !ImportLibrary(context_, effects_)) return false;
        }
        return ImportLibrary(context_, library);
    }

    bool CheckIsLast(XmlNode element) const {
        // Tested after the scene has been imported: any sibling behind it fails the read.
        const XmlNode next = element.NextSibling();
        return !next || context_.report.AddError("extra structure at the end of the main structure: <",
                                                 next.Name(), ">");
    }

    void WarnOfUnusedLibrary(std::string_view name, std::string_view user) const {
        context_.report.AddWarning(name, " exists but there is no ", user,
                                   " using it. This library will not be read.");
    }

    Context& context_;
    XmlNode images_;
    XmlNode effects_;
    XmlNode materials_;
};

}  // namespace

bool ImportCollada(Context& context, XmlNode root) {
    if (root.Name() != "COLLADA" || !CheckVersion(context, root.AttributeOr("version"))) return false;
    // Ambient lights add to this colour, so it has to start at black.
    context.scene.GetLightSettings().SetAmbientColor({0.0, 0.0, 0.0, 1.0});

    const XmlNode asset = root.Child();
    // A root without children counts as a valid, empty document. Otherwise the first child must be
    // the asset.
    if (!asset) return true;
    if (asset.Name() != "asset") {
        return context.report.AddError("<asset> node not found, at node: <", asset.Name(), ">");
    }
    // Held here until every reader has succeeded, so a read that fails never gives the scene a
    // partly filled info.
    Owned<KFbxDocumentInfo> info(&context.Create<KFbxDocumentInfo>());
    ImportAsset(context, asset, *info);

    const MainStructure structure(context, root);
    for (XmlNode element = asset.NextSibling(); element; element = element.NextSibling()) {
        if (!structure.Import(element)) return false;
    }
    for (const XmlNode animation : context.animations) {
        if (!ImportAnimation(context, animation)) return false;
    }
    context.scene.SetDocumentInfo(info.release());
    return true;
}

}  // namespace zntkit::collada
