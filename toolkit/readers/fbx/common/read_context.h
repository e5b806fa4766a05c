#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/core/allowance.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"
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
        : dialect(version),
          reader(owner),
          manager(owner.GetManager()),
          importer(driver),
          file(source),
          padding_bytes(source.GetFileSize()),
          copied_bytes(limits::MaxRepeatedBytes(source.GetFileSize()), AfterRefusal::kAllAreRefused),
          converted_image_bytes(limits::MaxConvertedImageBytes(source.GetFileSize())) {}
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    bool IsOn(const char* option) const { return options->IsOn(option); }
    // Charges bytes that the file has had copied rather than spelled out. Past the allowance, false, with an
    // error on the reader.
    bool AllowCopiedBytes(std::int64_t bytes) {
        return copied_bytes.Charge(bytes) || reader.Fail(KFbxReader::Error::kFileCorrupted);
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
    HookVector<WeakObject<KFbxNode>> models;  // in the order of their creation
    TemplateMap templates;
    KTypeReadReferences references;
    // The data types that names have led to, which spares each property the process-wide table and its lock.
    HookMap<KString, KFbxTypeHandle, TextHash, std::equal_to<>> data_types;
    // The zeros with which short blobs and lists may still be filled up: all of them together no more than
    // the file's size.
    Allowance padding_bytes;
    // What shapes and instances may still copy from other objects, and thumbnails be given of their own.
    Allowance copied_bytes;
    // The samples that merging layers and time warps may still generate.
    Allowance baked_samples{limits::kMaxBakedFbxSamples};
    // What the embedded images that are converted may still decode to and write.
    Allowance converted_image_bytes;
};

}  // namespace zntkit::fbx
