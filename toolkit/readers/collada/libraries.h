// What is kept of the libraries of a document until its "scene" element makes scene objects of them. Texts
// are views of the XML document.
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"
#include "toolkit/core/xml.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/object/manager.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/node/pivot_set.h"

namespace zntkit::collada {

// Of two entries with one id, the first counts.
template <class T>
using ById = HookMap<std::string_view, T>;

// The value under a key, or null.
template <class Map, class Key>
auto* Find(Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// Shading

struct Image {
    KString file_name;
    KString relative_file_name;
};

struct ColladaTextureBinding {
    KFbxTexture* texture;
    KFbxLayerElementKind channel;
};

struct Effect {
    Owned<KFbxSurfaceMaterial> prototype;
    std::vector<ColladaTextureBinding> textures;
};

struct Material {
    KFbxSurfaceMaterial* object;
    const Effect* effect;
};

// Node attributes

// Polygons name their material by a symbol, which each instance binds anew. The mesh's material indices are
// positions in `symbols`.
struct LibraryMesh {
    struct Symbol {
        std::string_view name;
        KFbxSurfaceMaterial* placeholder = nullptr;  // made for the first instance that leaves it unbound
    };

    Owned<KFbxMesh> mesh;
    HookVector<Symbol> symbols;
    ById<int> symbol_indices;
    // The last instance to be made takes the mesh itself, unless a morph needs it.
    int instances_left = 0;
    bool is_morph_target = false;
};

// An ambient light is listed with a null light.
using LibraryAttribute = std::variant<LibraryMesh, Owned<KFbxCamera>, Owned<KFbxLight>>;

// Controllers

struct SkinJoint {
    std::string_view name;
    KFbxAffineMatrix bind_matrix;
    HookVector<int> points;
    HookVector<double> weights;  // one per point
};

struct MorphTarget {
    std::string_view id;
    double weight;
};

struct ColladaControllerRecord {
    std::string_view id;
    std::string_view source;
    KFbxAffineMatrix bind_shape_matrix;
    HookVector<SkinJoint> joints;
    HookVector<MorphTarget> morph_targets;
    std::string_view morph_weights_id;
};

// Visual scenes

struct NodeTransform {
    KFbxVector4 translation, rotation, scaling = kUnitScaling;
    // Unset where the node keeps its default.
    std::optional<KFbxVector4> pre_rotation, post_rotation;
    std::optional<KFbxVector4> rotation_pivot, scaling_pivot, rotation_offset, scaling_offset;
    NodeRotationOrder rotation_order = NodeRotationOrder::kEulerXYZ;
    bool rotation_active = false;
};

struct LookAt {
    KFbxVector4 eye, interest, up;
    KFbxAffineMatrix matrix;
};

// A node's use of a library attribute.
struct Instance {
    struct BoundMaterial {
        int symbol;
        const Material* material;
    };

    LibraryAttribute* attribute = nullptr;
    std::string_view id;  // of the attribute or the controller
    const ColladaControllerRecord* controller = nullptr;
    HookVector<BoundMaterial> materials;
};

struct VisualNode {
    std::string_view id;
    bool is_joint = false;
    XmlNode look_at;
    NodeTransform transform;
    Instance instance;
    HookVector<VisualNode> children;
};

// Animation

// What the "sid" of a transform element or a parameter stands for.
struct ColladaSidTarget {
    static constexpr int kNoComponent = -1;

    std::string_view kind;  // the element's name
    int component = 0;      // the axis of a rotation
};

}  // namespace zntkit::collada
