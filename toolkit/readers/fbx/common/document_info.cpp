/*
 * Reads document information and its thumbnail from the blocks of a file. ReadSceneInfo opens the
 * block and passes its type to ReadDocumentInfo, which takes the thumbnail, the texts and, where
 * the dialect has them, the properties. ReadImage serves both ways to a thumbnail: ReadThumbnail
 * creates the object, and ReadThumbnailObject fills one that the caller has.
 */
#include "toolkit/readers/fbx/common/document_info.h"

#include "toolkit/core/ascii.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/document/thumbnail.h"

namespace zntkit::fbx {
namespace {

// False when the thumbnail has no size. A template can give every thumbnail a large custom size at no cost
// in bytes, so the images count as copies.
bool ReadImage(ReadContext& context, KFbxThumbnail& thumbnail) {
    KFbx& file = context.file;
    // Format and size are set before the thumbnail is asked for its size in bytes.
    thumbnail.SetDataFormat(static_cast<ThumbnailFormat>(file.FieldReadNamedInt("Format")));
    thumbnail.SetSize(static_cast<ThumbnailSize>(file.FieldReadNamedInt("Size")));
    // A refused size is cleared, so the thumbnail then counts as one without a size.
    if (!context.AllowCopiedBytes(thumbnail.GetSizeInBytes())) thumbnail.SetSize(ThumbnailSize::kNotSet);
    if (thumbnail.GetSize() == ThumbnailSize::kNotSet) return false;
    // Missing image data is no failure; the size alone decides the answer.
    if (const FieldScope data{file, "ImageData"}) ReadByteArrayInto(context, thumbnail.GetThumbnailImage());
    return true;
}

}  // namespace

KFbxDocumentInfo* ReadSceneInfo(ReadContext& context) {
    const FieldBlock block{context.file, "SceneInfo"};
    return block ? ReadDocumentInfo(context, context.file.FieldReadNamedString("Type")) : nullptr;
}

KFbxDocumentInfo* ReadDocumentInfo(ReadContext& context, std::string_view type) {
    if (!ascii::EqualsNoCase(type, "UserData")) return nullptr;
    Owned<KFbxDocumentInfo> info(KFbxDocumentInfo::Create(&context.manager, ""));
    if (!info) return nullptr;
    // The thumbnail may be null, which doesn't stop the rest of the information from being read.
    info->SetThumbnail(ReadThumbnail(context));
    if (const FieldBlock meta_data{context.file, "MetaData"}) {
        for (const MetaDataField& field : kMetaDataFields) {
            (*info).*field.text = context.file.FieldReadNamedString(field.name);
        }
    }
    if (context.dialect.documents.descriptions_read_properties) context.ReadProperties(*info);
    return info.release();
}

KFbxThumbnail* ReadThumbnail(ReadContext& context) {
    const FieldBlock block{context.file, "Thumbnail"};
    if (!block || context.file.FieldReadNamedInt("ImageEncoding") != 0) return nullptr;
    Owned<KFbxThumbnail> thumbnail(KFbxThumbnail::Create(&context.manager, ""));
    if (!thumbnail || !ReadImage(context, *thumbnail)) return nullptr;
    if (context.dialect.documents.descriptions_read_properties) context.ReadProperties(*thumbnail);
    return thumbnail.release();
}

bool ReadThumbnailObject(ReadContext& context, KFbxThumbnail& thumbnail) {
    // Kept in a variable so that the properties are read even when there is no image.
    const bool has_image = ReadImage(context, thumbnail);
    return context.ReadProperties(thumbnail) && has_image;
}

}  // namespace zntkit::fbx
