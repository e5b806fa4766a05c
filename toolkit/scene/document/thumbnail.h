#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/object/object.h"

namespace zntkit {

// Any value but kRgb means four bytes per pixel.
enum class ThumbnailFormat : std::uint32_t { kRgb = 0, kRgba = 1 };

// Any other value gives an empty image.
enum class ThumbnailSize : std::uint32_t { kNotSet = 0, k64x64 = 64, k128x128 = 128, kCustom = 0xFFFFFFFF };

// A small uncompressed preview image, one byte per channel.
class KFbxThumbnail : public KFbxObject {
    ZNT_OBJECT(KFbxThumbnail)

    // Read when the size is set to kCustom. A negative or excessive size gives an empty image.
    TypedProperty<int> CustomHeight, CustomWidth;

    // Cuts the bytes of the image, or pads them with zeros, to suit the format.
    void SetDataFormat(ThumbnailFormat format);
    ThumbnailFormat GetDataFormat() const { return format_; }
    // Starts a new image, all zeros.
    void SetSize(ThumbnailSize size);
    ThumbnailSize GetSize() const { return size_; }
    int GetSizeInBytes() const { return static_cast<int>(pixels_.size()); }

    // Takes as many bytes as the image holds, or as there are. False while no size is set.
    bool SetThumbnailImage(std::span<const std::uint8_t> bytes);
    std::span<std::uint8_t> GetThumbnailImage() { return pixels_; }
    std::span<const std::uint8_t> GetThumbnailImage() const { return pixels_; }

    void Copy(const KFbxThumbnail& other);
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override;

private:
    void CopyImage(const KFbxThumbnail& other);
    std::size_t CountPixels(ThumbnailSize size) const;

    ThumbnailFormat format_ = ThumbnailFormat::kRgb;
    ThumbnailSize size_ = ThumbnailSize::kNotSet;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace zntkit
