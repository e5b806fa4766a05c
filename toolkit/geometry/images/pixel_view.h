#pragma once

namespace zntkit {

// Integer samples are unsigned and in the machine's byte order; floats run from 0 to 1.
enum class ComponentEncoding { k8Bit, k16Bit, k32BitFloat };
enum class PixelEncoding { kRgb, kRgba, kBgr, kBgra };

// Files may hold encodings that have no name. Such a format has no bytes, and nothing converts to or from it.
struct KFbxImagePixelFormat {
    ComponentEncoding component = ComponentEncoding::k8Bit;
    PixelEncoding pixel = PixelEncoding::kRgba;

    int GetBytesPerSample() const;
    int GetChannelCount() const;
    int GetBytesPerPixel() const { return GetChannelCount() * GetBytesPerSample(); }
    bool HasAlpha() const { return pixel == PixelEncoding::kRgba || pixel == PixelEncoding::kBgra; }
    bool IsBlueFirst() const { return pixel == PixelEncoding::kBgr || pixel == PixelEncoding::kBgra; }

    bool operator==(const KFbxImagePixelFormat&) const = default;
};

// Pixels that are held elsewhere, top row first and without padding.
struct KFbxPixelView {
    void* pixels = nullptr;
    KFbxImagePixelFormat format;
    int width = 0;
    int height = 0;
};

// An alpha that the source lacks becomes 0, not opaque.
void KFbxConvertPixels(KFbxImagePixelFormat destination_format, const void* source,
                       KFbxImagePixelFormat source_format, int pixel_count, int row_count, void* destination);

// Copies the part of the rectangle that lies in both views, converting as needed; views of one format may
// overlap. False when a view has no pixels or the start lies outside it.
bool KFbxCopyPixelRegion(const KFbxPixelView& destination, int destination_x, int destination_y,
                         const KFbxPixelView& source, int source_x, int source_y, int width, int height);

}  // namespace zntkit
