/*
 * Declares the properties of the document information and clears, assigns and clones its contents.
 * Plain texts are handled through one list of member pointers, while the properties are declared
 * by name and copied together by CopyPropertiesFrom. Both save records share one pair of helper
 * functions, so they always have the same four fields.
 */
#include "toolkit/scene/document/document_info.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

// Clear and the assignment both loop over this list. A new plain text has to be added here, or it
// is neither emptied nor copied.
constexpr KString KFbxDocumentInfo::*kTexts[] = {
    &KFbxDocumentInfo::Title,    &KFbxDocumentInfo::Subject,  &KFbxDocumentInfo::Author,
    &KFbxDocumentInfo::Keywords, &KFbxDocumentInfo::Revision, &KFbxDocumentInfo::Comment,
};

void DeclareSaveRecord(const PropertySetup& setup, KFbxDocumentInfo::SaveRecord& record, const char* name) {
    setup.Declare(record.Compound, name, DataType::kCompound);
    // Declares the fields below the compound, which must therefore exist first. This lets Original
    // and LastSaved use equal field names without a clash.
    const PropertySetup members = setup.Under(record.Compound);
    members.Declare(record.ApplicationVendor, "ApplicationVendor", DataType::kString, "");
    members.Declare(record.ApplicationName, "ApplicationName", DataType::kString, "");
    members.Declare(record.ApplicationVersion, "ApplicationVersion", DataType::kString, "");
    members.Declare(record.DateTimeGmt, "DateTime_GMT", DataType::kDateTime, KFbxDateTime());
}

void ClearSaveRecord(const KFbxDocumentInfo::SaveRecord& record) {
    record.ApplicationVendor.Set("");
    record.ApplicationName.Set("");
    record.ApplicationVersion.Set("");
    record.DateTimeGmt.Set(KFbxDateTime());
}

}  // namespace

bool KFbxDocumentInfo::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(DocumentUrl, "DocumentUrl", DataType::kUrl, "");
    setup.Declare(SrcDocumentUrl, "SrcDocumentUrl", DataType::kUrl, "");
    DeclareSaveRecord(setup, Original, "Original");
    // Only the original record has a file name, so it is declared outside the helper.
    setup.Under(Original.Compound).Declare(OriginalFileName, "FileName", DataType::kString, "");
    DeclareSaveRecord(setup, LastSaved, "LastSaved");
    setup.Declare(DocumentEmbeddedUrl, "DocumentEmbeddedUrl", DataType::kUrl, "", PropertyFlag::kNotSavable);
    return true;
}

void KFbxDocumentInfo::Clear() {
    for (const auto text : kTexts) {
        (this->*text).Clear();
    }
    // Drops the pointer only; the thumbnail itself is not destroyed.
    SetThumbnail(nullptr);
    ClearSaveRecord(Original);
    OriginalFileName.Set("");
    ClearSaveRecord(LastSaved);
    DocumentEmbeddedUrl.Set("");
}

KFbxDocumentInfo& KFbxDocumentInfo::operator=(const KFbxDocumentInfo& other) {
    if (&other == this) return *this;
    for (const auto text : kTexts) {
        this->*text = other.*text;
    }
    thumbnail_ = other.thumbnail_;
    CopyPropertiesFrom(other);
    return *this;
}

KFbxObject* KFbxDocumentInfo::Clone(KFbxObject* container, CloneType type) const {
    // Every clone type takes over the contents, since the type is not looked at here.
    return CloneObject(*this, container, type, [this](KFbxDocumentInfo& clone) { clone = *this; });
}

}  // namespace zntkit
