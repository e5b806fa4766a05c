#pragma once

#include <optional>

#include "toolkit/core/string.h"
#include "toolkit/object/property/blob.h"

namespace zntkit {
class KFbxObject;
}

namespace zntkit::fbx {

struct ReadContext;

// How a field holds many numbers.
enum class BulkValues { kLists, kArrays };
// What the sections of a file call an object by.
enum class ObjectKeys { kNames, kIds };

// Everything in which the generations of the format differ within the sections that they share. Each reader
// has one constant of this type; the defaults are those of version 6.
struct Dialect {
    BulkValues bulk_values = BulkValues::kLists;
    ObjectKeys object_keys = ObjectKeys::kNames;

    // Reads the property block of the current object, and what goes with it. False when that failed.
    bool (*read_properties)(ReadContext& context, KFbxObject& object) = nullptr;
    // Reads the value of a blob property from the current field. Without one, blobs are not read.
    std::optional<KFbxBlob> (*read_blob)(ReadContext& context) = nullptr;

    // The read as a whole: whether it takes documents other than scenes, announces itself by events, and
    // knows external references, sub-documents and the folder of embedded media.
    bool has_documents = true;
    bool summary_has_scene_info = true;
    // Of document information and its thumbnail.
    bool descriptions_have_properties = true;

    // Settings
    bool fog_has_alpha = false;
    bool has_timeline_span = true;
    bool keeps_markers_without_block = true;
    // Applied to the name of the default camera, when there is one.
    KString (*convert_camera_name)(TextView name) = nullptr;

    // Objects
    bool hidden_ignores_case = true;
    bool poses_have_properties = false;
    // A cluster's "AssociateModel" without a "Transform" stands for the identity, instead of being ignored.
    bool associate_model_defaults_to_identity = false;
    bool binding_tables_embed_files = true;

    // Geometry
    // Every kind has a property block, and an unknown sub-type is a geometry too.
    bool geometry_is_an_object = false;
    bool patch_types_ignore_case = true;
    // Elements by edge, indexed normals, channels other than the diffuse one, smoothing, user data,
    // visibility.
    bool has_later_layer_elements = true;
    bool keeps_textures_without_ids = false;
    // A "Layer" creates all the layers up to its index, instead of one at a time.
    bool layers_may_leave_gaps = false;
};

}  // namespace zntkit::fbx
