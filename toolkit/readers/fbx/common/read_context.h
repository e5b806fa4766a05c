#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/core/limits.h"
#include "toolkit/io/file/field_scope.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/io/import/reader.h"
#include "toolkit/readers/fbx/common/dialect.h"
#include "toolkit/readers/fbx/common/object_map.h"
#include "toolkit/readers/fbx/common/references.h"
#include "toolkit/readers/fbx/common/templates.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
class KFbxImporter;
}

namespace zntkit::fbx {

// What the section readers work on. It lasts for one step of a reader: an open, a query of the options or a
// read. Unless it says otherwise, a section reader takes its fields from the file's current block, and treats
// each as optional.
struct ReadContext {
    ReadContext(const Dialect& version, KFbxReader& owner, KFbxImporter& driver, KFbx& source)
        : dialect(version), reader(owner), manager(owner.GetManager()), importer(driver), file(source) {}
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    bool IsOn(const char* option) const { return options->IsOn(option); }
    // Counts bytes that the file has had copied rather than spelled out. Past the allowance for the file's
    // size, false, with an error on the reader.
    bool AllowCopiedBytes(std::int64_t bytes) {
        const std::int64_t allowance = limits::MaxRepeatedBytes(file.GetFileSize());
        if (copied_bytes <= allowance) copied_bytes += bytes;
        return copied_bytes <= allowance || reader.Fail(KFbxReader::Error::kFileCorrupted);
    }
    // Counts zeros that fill up what the file left short. False, with nothing counted, when the zeros of the
    // whole read would pass the file's size.
    bool AllowPaddingBytes(std::int64_t bytes) {
        if (bytes > file.GetFileSize() - padding_bytes) return false;
        padding_bytes += std::max<std::int64_t>(bytes, 0);
        return true;
    }
    // What the embedded images that are converted may still decode to and write, out of the allowance for the
    // file's size.
    std::int64_t ConvertibleImageBytes() const {
        return std::max<std::int64_t>(
            limits::MaxConvertedImageBytes(file.GetFileSize()) - converted_image_bytes, 0);
    }
    bool ReadProperties(KFbxObject& object) { return dialect.blocks.read_properties(*this, object); }
    // The next value of the current field. A name is good until the current block is left.
    ObjectKey ReadKey() const {
        return dialect.syntax.object_keys == ObjectKeys::kIds ? ObjectKey(file.FieldReadInt64())
                                                       : ObjectKey(file.FieldReadString());
    }

    const Dialect& dialect;
    KFbxReader& reader;  // takes the errors
    KFbxManager& manager;
    KFbxImporter& importer;
    KFbx& file;

    KFbxStreamOptionsFbxReader* options = nullptr;  // null during an open
    KFbxDocument* document = nullptr;               // null outside a read
    KFbxScene* scene = nullptr;                     // the document, when it is a scene

    ObjectMap objects;
    std::vector<WeakObject<KFbxNode>> models;  // in the order of their creation
    TemplateMap templates;
    KTypeReadReferences references;
    // The data types that names have led to, which spares each property the process-wide table and its lock.
    std::unordered_map<KString, KFbxTypeHandle, TextHash, std::equal_to<>> data_types;
    // The zeros with which short blobs and lists have been filled up.
    std::int64_t padding_bytes = 0;
    // What shapes and instances have copied from other objects, and what thumbnails were given of their own.
    std::int64_t copied_bytes = 0;
    // The samples that merging layers and time warps has generated.
    std::int64_t baked_samples = 0;
    // The pixels of the embedded images that were decoded to be written back.
    std::int64_t converted_image_bytes = 0;
};

}  // namespace zntkit::fbx
