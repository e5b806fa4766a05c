// Document information and thumbnails. The caller owns what these answer; null when the file has none to
// give.
#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

struct MetaDataField {
    const char* name;
    KString KFbxDocumentInfo::*text;
};

inline constexpr MetaDataField kMetaDataFields[] = {
    {"Title", &KFbxDocumentInfo::Title},       {"Subject", &KFbxDocumentInfo::Subject},
    {"Author", &KFbxDocumentInfo::Author},     {"Keywords", &KFbxDocumentInfo::Keywords},
    {"Revision", &KFbxDocumentInfo::Revision}, {"Comment", &KFbxDocumentInfo::Comment},
};

// The "SceneInfo" field.
KFbxDocumentInfo* ReadSceneInfo(ReadContext& context);
// The content of such a field. The only type that is known is "UserData".
KFbxDocumentInfo* ReadDocumentInfo(ReadContext& context, std::string_view type);

// The "Thumbnail" field; null without an image, or with an encoded one.
KFbxThumbnail* ReadThumbnail(ReadContext& context);
// The block of a "Thumbnail" object, whatever its encoding. False without an image or without properties.
bool ReadThumbnailObject(ReadContext& context, KFbxThumbnail& thumbnail);

}  // namespace zntkit::fbx
