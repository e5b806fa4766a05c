#pragma once

#include <cstdint>
#include <span>

#include "toolkit/core/sorted_map.h"
#include "toolkit/geometry/images/pixel_block.h"
#include "toolkit/object/object.h"

namespace zntkit {

enum class ColorModel { kRgb, kYCbCr };

// A decoded image on its way between files: rows of one-byte samples, top row first, without padding.
class KFbxImageConverterBuffer {
public:
    // Keeps the pixels when nothing changes. With `allocate`, values that describe no image leave the buffer
    // invalid, and an excessive size leaves it without pixels.
    void Init(int width, int height, bool allocate, ColorModel model, std::int8_t channel_count);

    bool IsValid() const { return valid_; }
    int GetWidth() const { return shape_.width; }
    int GetHeight() const { return shape_.height; }
    ColorModel GetColorModel() const { return shape_.model; }
    int GetChannelCount() const { return shape_.channel_count; }
    std::span<std::uint8_t> GetPixels() { return {pixels_.GetData(), pixels_.GetSize()}; }
    std::span<const std::uint8_t> GetPixels() const { return {pixels_.GetData(), pixels_.GetSize()}; }

    // Whether embedded media kept its own file format, and its name before it was stored as TIFF.
    bool GetOriginalFormat() const { return original_format_; }
    void SetOriginalFormat(bool original) { original_format_ = original; }
    const KString& GetOriginalFileName() const { return original_file_name_; }
    void SetOriginalFileName(TextView name) { original_file_name_ = name; }

private:
    struct Shape {
        int width = 0;
        int height = 0;
        ColorModel model = ColorModel::kRgb;
        int channel_count = 3;

        bool operator==(const Shape&) const = default;
    };

    Shape shape_;
    PixelBlock pixels_;
    KString original_file_name_;
    bool original_format_ = true;
    bool valid_ = false;
};

enum class ImageConversion { kFromBuffer = 1 };

// Answers 0 for success. It may change the file name, and the caller goes on with the new one.
using KFbxImageConverterCallback = int (*)(ImageConversion direction, KString* file_name,
                                           KFbxImageConverterBuffer* buffer);

// Turns decoded images into files through callbacks, one to a file extension. The readers offer embedded
// images to every converter of their manager.
class KFbxImageConverter : public KFbxObject {
    ZNT_OBJECT(KFbxImageConverter)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    // The extension has no dot and matches in any letter case; its first callback holds.
    void AddCallback(TextView extension, KFbxImageConverterCallback callback);
    // False when the name's extension has no callback, or that fails.
    bool Convert(ImageConversion direction, KString* file_name, KFbxImageConverterBuffer* buffer) const;

    // Reads strips of contiguous 8-bit RGB or YCbCr samples, the chroma at most halved along the rows; YCbCr
    // stays YCbCr. The file is deleted only when asked, and only after it was read in full.
    static bool ReadTiffFile(TextView file_name, KFbxImageConverterBuffer& buffer, bool delete_file);
    // Also false, before any pixel is read, for an image whose pixels take more than `max_pixel_bytes`.
    static bool ReadTiffFile(TextView file_name, KFbxImageConverterBuffer& buffer, bool delete_file,
                             std::uint64_t max_pixel_bytes);
    // Never writes through a link, since the names come from model files.
    static bool WriteTiffFile(TextView file_name, bool compress, const KFbxImageConverterBuffer& buffer);

private:
    KSortedNameMap<KFbxImageConverterCallback> callbacks_;
};

}  // namespace zntkit
