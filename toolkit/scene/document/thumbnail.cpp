/*
 * Keeps a thumbnail's byte buffer in step with its format and size. Setting the size allocates a
 * zeroed buffer from the pixel count and the current format, and image bytes are then copied into
 * it, so the size has to be set before the image.
 */
#include "toolkit/scene/document/thumbnail.h"

#include <algorithm>

#include "toolkit/core/limits.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

std::size_t BytesPerPixel(ThumbnailFormat format) {
    return format == ThumbnailFormat::kRgb ? 3 : 4;
}

}  // namespace

bool KFbxThumbnail::ConstructProperties(bool force) {
    KFbxObject::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(CustomHeight, "CustomHeight", DataType::kInteger, 100);
    setup.Declare(CustomWidth, "CustomWidth", DataType::kInteger, 100);
    return true;
}

void KFbxThumbnail::SetDataFormat(ThumbnailFormat format) {
    // Keeps the pixel count, not the layout: 12 bytes of RGB are four pixels and become 16 bytes,
    // but no channel is moved. The old format is needed here, so it is replaced afterwards.
    pixels_.resize(pixels_.size() / BytesPerPixel(format_) * BytesPerPixel(format));
    format_ = format;
}

std::size_t KFbxThumbnail::CountPixels(ThumbnailSize size) const {
    if (size == ThumbnailSize::k64x64) return 64 * 64;
    if (size == ThumbnailSize::k128x128) return 128 * 128;
    if (size != ThumbnailSize::kCustom) return 0;
    // In 64 bits the product of two int values cannot overflow before it is compared with the
    // limit.
    const std::int64_t width = CustomWidth.Get();
    const std::int64_t height = CustomHeight.Get();
    const bool acceptable = width > 0 && height > 0 && width * height <= limits::kMaxThumbnailPixels;
    return acceptable ? static_cast<std::size_t>(width * height) : 0;
}

void KFbxThumbnail::SetSize(ThumbnailSize size) {
    pixels_ = std::vector<std::uint8_t>(CountPixels(size) * BytesPerPixel(format_));
    size_ = size;
}

bool KFbxThumbnail::SetThumbnailImage(std::span<const std::uint8_t> bytes) {
    if (size_ == ThumbnailSize::kNotSet) return false;
    // Shorter input leaves the rest of the image as it was.
    std::copy_n(bytes.begin(), std::min(bytes.size(), pixels_.size()), pixels_.begin());
    return true;
}

void KFbxThumbnail::CopyImage(const KFbxThumbnail& other) {
    // Format and custom dimensions come first, because SetSize computes the buffer from them.
    SetDataFormat(other.format_);
    CustomHeight.Set(other.CustomHeight.Get());
    CustomWidth.Set(other.CustomWidth.Get());
    SetSize(other.size_);
    SetThumbnailImage(other.pixels_);
}

void KFbxThumbnail::Copy(const KFbxThumbnail& other) {
    // Copying onto itself would zero the pixels in SetSize before they are read.
    if (&other == this) return;
    CopyBase(other);
    CopyImage(other);
}

KFbxObject* KFbxThumbnail::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxThumbnail& clone) {
        // Only a full copy takes the base data, but every clone type gets the image.
        if (type == CloneType::kCopy) clone.CopyBase(*this);
        clone.CopyImage(*this);
    });
}

}  // namespace zntkit
