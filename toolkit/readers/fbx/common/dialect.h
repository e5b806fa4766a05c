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
// How a word of the file is compared with the one that the reader knows.
enum class LetterCase { kExact, kIgnored };

// Everything in which the generations of the format differ within the sections that they share, grouped by
// what it decides. Nothing has a default: each generation's reader states its whole table in one place.
struct Dialect {
    // How the fields spell what they hold.
    struct Syntax {
        BulkValues bulk_values;
        ObjectKeys object_keys;
        // Of the "True" of a model's "Hidden", and of the type of a patch.
        LetterCase hidden_flag_case;
        LetterCase patch_type_case;
    };

    // The readers of the blocks that each generation writes its own way.
    struct Blocks {
        // Reads the property block of the current object, and what goes with it. False when that failed.
        bool (*read_properties)(ReadContext& context, KFbxObject& object);
        // Reads the value of a blob property from the current field. Null: blobs are left unread.
        std::optional<KFbxBlob> (*read_blob)(ReadContext& context);
    };

    // What a read takes in, and what it tells of the document.
    struct Documents {
        // Documents other than scenes, announced by events, with external references, sub-documents and the
        // folder of embedded media. Otherwise only scenes, and none of the rest.
        bool reads_any_document;
        bool summary_reads_scene_info;
        // Of document information and of its thumbnail.
        bool descriptions_read_properties;
    };

    struct Settings {
        bool fog_color_reads_alpha;
        bool reads_timeline_span;
        // A "TimeMarker" without a block still adds a marker, at time 0.
        bool keeps_markers_without_block;
        // Applied to the name of the default camera, when there is one. Null: the name stands.
        KString (*convert_camera_name)(TextView name);
    };

    struct Objects {
        bool poses_read_properties;
        // A cluster's "AssociateModel" without a "Transform" stands for the identity, instead of being
        // ignored.
        bool associate_model_defaults_to_identity;
        bool binding_tables_read_files;
    };

    struct Geometry {
        // Every kind has a property block, and an unknown sub-type is a geometry too.
        bool geometries_are_objects;
        // Elements by edge, indexed normals, channels other than the diffuse one, smoothing, user data,
        // visibility.
        bool reads_later_layer_elements;
        bool keeps_textures_without_ids;
        // A "Layer" creates all the layers up to its index, instead of one at a time.
        bool layers_may_leave_gaps;
    };

    Syntax syntax;
    Blocks blocks;
    Documents documents;
    Settings settings;
    Objects objects;
    Geometry geometry;
};

}  // namespace zntkit::fbx
