/*
 * Copies and compares preview generators through their properties, and makes blank thumbnails.
 * Clone and Compare both walk the property tree below RootProperty and share the helpers that read
 * a value into a buffer of its own kind. For a thumbnail, SetObject has to come before Generate,
 * and ReleasePreview destroys the image in the end.
 */
#include "toolkit/geometry/preview/preview_generator.h"

#include "toolkit/core/memory.h"
#include "toolkit/geometry/images/image.h"
#include "toolkit/object/manager.h"
#include "toolkit/object/property/value.h"

namespace zntkit {
namespace {

constexpr int kThumbnailSide = 100;

// References and undefined kinds hold nothing to read here, so Clone creates such properties
// without a value and AreAlike settles for name and data type.
bool HasValue(const KFbxPropertyHandle& property) {
    return property.GetValueKind() != eValueUndefined && property.GetValueKind() != eValueReference;
}

KFbxPropertyValue ValueOf(const KFbxPropertyHandle& property) {
    KFbxPropertyValue value(property.GetValueKind());
    property.Get(value.GetData(), value.GetKind());
    return value;
}

bool AreAlike(const KFbxPropertyHandle& a, const KFbxPropertyHandle& b) {
    // The data types have to agree first, because both buffers are then compared under the value
    // kind of a.
    if (a.GetHierarchicalName() != b.GetHierarchicalName() || a.GetDataType() != b.GetDataType())
        return false;
    return !HasValue(a) || KFbxValueEqual(ValueOf(a).GetData(), ValueOf(b).GetData(), a.GetValueKind());
}

}  // namespace

KFbxObject* KFbxPreviewGenerator::Clone(KFbxObject* container, CloneType type) const {
    KFbxObject* clone =
        type == CloneType::kCopy ? GetManager()->CreateObject(GetClassId(), GetName()) : nullptr;
    if (!clone) return nullptr;
    // Maps the id of a source property to its copy. The root pair goes in first, so that top-level
    // properties find a parent to be created under; deeper ones find theirs because the loop
    // stores each copy.
    HookMap<int, KFbxPropertyHandle> copies{{RootProperty.GetId(), clone->RootProperty}};
    for (auto source = RootProperty.GetFirstDescendant(); source.IsValid();
         source = RootProperty.GetNextDescendant(source)) {
        const KFbxPropertyHandle copy = KFbxPropertyHandle::Create(copies[source.GetParent().GetId()],
                                                                   source.GetName(), source.GetDataType());
        if (HasValue(source)) copy.Set(ValueOf(source).GetData(), source.GetValueKind());
        copies[source.GetId()] = copy;
    }
    return ConnectTo(container, clone);
}

bool KFbxPreviewGenerator::Compare(const KFbxObject* other) const {
    if (!other) return false;
    KFbxPropertyHandle mine = RootProperty.GetFirstDescendant();
    KFbxPropertyHandle theirs = other->RootProperty.GetFirstDescendant();
    // Ends with the shorter list: with 3 properties against 5, the first 3 decide.
    while (mine.IsValid() && theirs.IsValid()) {
        if (!AreAlike(mine, theirs)) return false;
        mine = RootProperty.GetNextDescendant(mine);
        theirs = other->RootProperty.GetNextDescendant(theirs);
    }
    return true;
}

bool KFbxPreviewGenerator::ReleasePreview(KFbxObject* preview) {
    if (preview) preview->Destroy();
    return true;
}

bool KFbxObjectThumbnailGenerator::Compare(const KFbxObject* other) const {
    return other && other->IsA(ClassId);
}

KFbxObject* KFbxObjectThumbnailGenerator::Generate() {
    // The manager is taken from the object to preview, so without an object the result is null.
    KFbxRawImage* image =
        GetObject() ? KFbxRawImage::Create(GetObject()->GetManager(), "ThumbnailPreview") : nullptr;
    if (image)
        image->SetFormatAndSize({ComponentEncoding::k8Bit, PixelEncoding::kRgba}, kThumbnailSide,
                                kThumbnailSide);
    return image;
}

}  // namespace zntkit
