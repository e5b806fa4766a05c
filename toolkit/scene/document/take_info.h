#pragma once

#include <vector>

#include "toolkit/core/string.h"
#include "toolkit/core/time.h"
#include "toolkit/object/weak_object.h"
#include "toolkit/scene/document/thumbnail.h"

namespace zntkit {

// The name that readers of formats without named takes give the one take of a file.
inline constexpr char kSingleTakeName[] = "Take 001";

enum class ImportOffsetType {
    kAbsolute = 0,  // the take is moved to start at the offset
    kRelative = 1,  // the take is moved by the offset
};

// What a document knows about a take as a whole. Its curves live in the take nodes of the animated objects.
class KFbxTakeInfo {
public:
    static constexpr int kNoLayer = -1;

    struct Layer {
        KString name;
        int id = 0;
    };

    // The thumbnail belongs to its manager; copies of this description share it.
    void SetThumbnail(KFbxThumbnail* thumbnail) { thumbnail_ = thumbnail; }
    KFbxThumbnail* GetThumbnail() const { return thumbnail_.Get(); }

    KString name;
    KString import_name;
    KString description;
    bool select = true;  // whether a reader imports the take
    KTimeSpan local_time_span;
    KTimeSpan reference_time_span;
    KTime import_offset;
    ImportOffsetType import_offset_type = ImportOffsetType::kRelative;
    std::vector<Layer> layers;
    int current_layer = kNoLayer;

private:
    WeakObject<KFbxThumbnail> thumbnail_;
};

}  // namespace zntkit
