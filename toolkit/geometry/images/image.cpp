/*
 * Moves pixels between images and views, and creates the pixel memory of the raw and tiled images
 * when it is asked for. The size and format live in properties, so a buffer is sized from them at
 * each request and not when they are set. The region copies each fetch a buffer through the
 * virtual calls, wrap it in a view, let KFbxCopyPixelRegion do the work and then release the
 * buffer. Cloning runs through CopyFrom, which sets the shape before it copies the pixels.
 */
#include "toolkit/geometry/images/image.h"

#include "toolkit/core/scope_exit.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {

bool KFbxImage::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    // An instance doesn't share its original's pixels, so it must not follow its size.
    const PropertySetup always(*this, true);
    always.Declare(Width, "Width", DataType::kInteger, 0);
    always.Declare(Height, "Height", DataType::kInteger, 0);
    const PropertySetup setup(*this, force);
    setup.Declare(Components, "ComponentEncoding", DataType::kEnum, ComponentEncoding::k8Bit)
        .Items({"8bit", "16bit", "32bitfloat"});
    setup.Declare(Channels, "PixelEncoding", DataType::kEnum, PixelEncoding::kRgba)
        .Items({"RGB", "RGBA", "BGR", "BGRA"});
    setup.Declare(Url, "Url", DataType::kUrl, "");
    return true;
}

KFbxObject* KFbxImage::Clone(KFbxObject* container, CloneType type) const {
    return CloneImage(*this, container, type);
}

void KFbxImage::CopyFrom(const KFbxImage& other) {
    // Only the shape is needed here, so the view is made without pixels and no buffer is
    // requested.
    const KFbxPixelView shape = other.Describe(nullptr);
    // This has to come before the copy: the write buffer takes its size from these properties, and
    // the copy is clipped to them.
    SetFormatAndSize(shape.format, shape.width, shape.height);
    CopyRegion(0, 0, other, 0, 0, shape.width, shape.height);
}

bool KFbxImage::SetFormatAndSize(KFbxImagePixelFormat format, int width, int height) {
    // The values become the image's own even where they equal its original's, which may change later.
    constexpr bool kCheckInherited = false;
    Width.Set(&width, eValueInt, kCheckInherited);
    Height.Set(&height, eValueInt, kCheckInherited);
    Components.Set(&format.component, eValueEnum, kCheckInherited);
    Channels.Set(&format.pixel, eValueEnum, kCheckInherited);
    return true;
}

void* KFbxImage::UpdateBuffer(PixelBlock& block) const {
    // Only the size in bytes counts. Going from 4 by 2 to 2 by 4 in 8-bit RGBA is 32 bytes both
    // times, so the old bytes stay and are merely read in rows of another length.
    block.Resize(Width.Get(), Height.Get(), GetFormat().GetBytesPerPixel());
    return block.GetData();
}

bool KFbxImage::CopyRegion(int destination_x, int destination_y, const KFbxImage& source, int source_x,
                           int source_y, int width, int height) {
    // A view has one pointer type for reading and writing, hence the cast; the source's pixels are
    // only read.
    const KFbxPixelView view = source.Describe(const_cast<void*>(source.GetReadBuffer()));
    // The guard runs after the return value has been computed, so the buffer stays held for the
    // whole copy.
    const ScopeExit release([&] { source.ReleaseReadBuffer(); });
    return CopyRegionFromView(destination_x, destination_y, view, source_x, source_y, width, height);
}

bool KFbxImage::CopyRegionToView(const KFbxPixelView& destination, int destination_x, int destination_y,
                                 int source_x, int source_y, int width, int height) const {
    const KFbxPixelView view = Describe(const_cast<void*>(GetReadBuffer()));
    const ScopeExit release([this] { ReleaseReadBuffer(); });
    return KFbxCopyPixelRegion(destination, destination_x, destination_y, view, source_x, source_y, width,
                               height);
}

bool KFbxImage::CopyRegionFromView(int destination_x, int destination_y, const KFbxPixelView& source,
                                   int source_x, int source_y, int width, int height) {
    // Asking for the write buffer may allocate it, so the view is described from the pointer that
    // this very call returns.
    const KFbxPixelView view = Describe(GetWriteBuffer());
    const ScopeExit release([this] { ReleaseWriteBuffer(); });
    return KFbxCopyPixelRegion(view, destination_x, destination_y, source, source_x, source_y, width, height);
}

KFbxObject* KFbxRawImage::Clone(KFbxObject* container, CloneType type) const {
    return CloneImage(*this, container, type);
}

const KFbxPixelView* KFbxRawImage::RefreshView() const {
    // The read view and the write view are this same member, so a pointer from an earlier call
    // shows the new state too.
    view_ = Describe(UpdateBuffer(block_));
    return &view_;
}

KFbxObject* KFbxTiledImage::Clone(KFbxObject* container, CloneType type) const {
    return CloneImage(*this, container, type);
}

}  // namespace zntkit
