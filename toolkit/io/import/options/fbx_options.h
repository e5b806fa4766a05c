#pragma once

#include "toolkit/core/memory.h"
#include "toolkit/io/import/options/stream_options.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/take_info.h"

namespace zntkit {

namespace fbx_option {

// Set by the caller: a text, then switches that all start on but the last.
inline constexpr char kPassword[] = "PASSWORD";
inline constexpr char kModel[] = "MODEL";
inline constexpr char kTexture[] = "TEXTURE";
inline constexpr char kMaterial[] = "MATERIAL";
inline constexpr char kMedia[] = "MEDIA";
inline constexpr char kLink[] = "LINK";
inline constexpr char kShape[] = "SHAPE";
inline constexpr char kGobo[] = "GOBO";
inline constexpr char kAnimation[] = "ANIMATION";
inline constexpr char kCharacter[] = "CHARACTER";
inline constexpr char kGlobalSettings[] = "GLOBAL SETTINGS";
inline constexpr char kPivot[] = "PIVOT";
inline constexpr char kConstraint[] = "CONSTRAINT";
inline constexpr char kMergeLayerAndTimeWarp[] = "MERGE LAYER AND TIMEWARP";

// Found in the file: two switches, six counts and a text.
inline constexpr char kPasswordEnable[] = "PASSWORD ENABLE";
inline constexpr char kTemplate[] = "TEMPLATE";
inline constexpr char kModelCount[] = "MODEL COUNT";
inline constexpr char kDeviceCount[] = "DEVICE COUNT";
inline constexpr char kCharacterCount[] = "CHARACTER COUNT";
inline constexpr char kActorCount[] = "ACTOR COUNT";
inline constexpr char kConstraintCount[] = "CONSTRAINT_COUNT";
inline constexpr char kMediaCount[] = "MEDIA COUNT";
inline constexpr char kCurrentTakeName[] = "CURRENT TAKE NAME";

}  // namespace fbx_option

// The options of all FBX readers.
class KFbxStreamOptionsFbxReader : public KFbxStreamOptions {
    ZNT_OBJECT(KFbxStreamOptionsFbxReader)

    // The file's takes, in its order.
    HookVector<KFbxTakeInfo> take_infos;

    // Owned; may be null. Setting destroys the previous one.
    KFbxDocumentInfo* GetDocumentInfo() const { return document_info_.Get(); }
    void SetDocumentInfo(KFbxDocumentInfo* info) noexcept;

    // Drops the takes and the document information too.
    void Reset() override;

protected:
    void Destruct(bool recursive, bool dependents) override;
    std::span<const Definition> GetDefinitions() const override;
    void CopyMembers(const KFbxStreamOptions& original) override;

private:
    WeakObject<KFbxDocumentInfo> document_info_;
};

}  // namespace zntkit
