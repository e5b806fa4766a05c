#pragma once

#include "toolkit/object/object.h"
#include "toolkit/object/property/date_time.h"
#include "toolkit/object/weak_object.h"
#include "toolkit/scene/document/thumbnail.h"

namespace zntkit {

// A document as a file: where it came from, what wrote it, and what its author says about it.
class KFbxDocumentInfo : public KFbxObject {
    ZNT_OBJECT(KFbxDocumentInfo)

    // A compound property that tells which application wrote the file, and when.
    struct SaveRecord {
        KFbxPropertyHandle Compound;
        TypedProperty<KString> ApplicationVendor, ApplicationName, ApplicationVersion;
        TypedProperty<KFbxDateTime> DateTimeGmt;
    };

    TypedProperty<KString> DocumentUrl, SrcDocumentUrl, DocumentEmbeddedUrl;
    SaveRecord Original, LastSaved;
    TypedProperty<KString> OriginalFileName;

    KString Title, Subject, Author, Keywords, Revision, Comment;

    // The thumbnail belongs to its manager.
    void SetThumbnail(KFbxThumbnail* thumbnail) { thumbnail_ = thumbnail; }
    KFbxThumbnail* GetThumbnail() const { return thumbnail_.Get(); }

    // Empties everything but "DocumentUrl" and "SrcDocumentUrl".
    void Clear();
    // Copies the texts, the thumbnail pointer and the values of all properties; not the name.
    KFbxDocumentInfo& operator=(const KFbxDocumentInfo& other);
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override;

private:
    WeakObject<KFbxThumbnail> thumbnail_;
};

}  // namespace zntkit
