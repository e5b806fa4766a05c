#pragma once

#include "toolkit/geometry/images/pixel_block.h"
#include "toolkit/geometry/images/pixel_view.h"
#include "toolkit/object/object.h"

namespace zntkit {

enum class TiffCompression { kNone, kLzw, kJpeg };

// An image whose size and format are properties. The pixels are a derived class's; this one has none.
class KFbxImage : public KFbxObject {
    ZNT_OBJECT(KFbxImage)

    TypedProperty<int> Width, Height;
    TypedProperty<ComponentEncoding> Components;
    TypedProperty<PixelEncoding> Channels;
    TypedProperty<KString> Url;

    // Either type of clone gets pixels of its own.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Takes the other's format, size and pixels.
    void CopyFrom(const KFbxImage& other);

    KFbxImagePixelFormat GetFormat() const { return {Components.Get(), Channels.Get()}; }
    bool SetFormatAndSize(KFbxImagePixelFormat format, int width, int height);

    // The pixels, in the format that the properties state; null when there are none. Good until the size or
    // the format changes.
    virtual const void* GetReadBuffer() const { return nullptr; }
    virtual void ReleaseReadBuffer() const {}
    virtual void* GetWriteBuffer() { return nullptr; }
    virtual void ReleaseWriteBuffer() {}

    // As KFbxCopyPixelRegion.
    bool CopyRegion(int destination_x, int destination_y, const KFbxImage& source, int source_x, int source_y,
                    int width, int height);
    bool CopyRegionToView(const KFbxPixelView& destination, int destination_x, int destination_y,
                          int source_x, int source_y, int width, int height) const;
    bool CopyRegionFromView(int destination_x, int destination_y, const KFbxPixelView& source, int source_x,
                            int source_y, int width, int height);

    // A null file name stands for "Url". The files are TIFF.
    bool HasFileName(const char* file_name = nullptr) const { return !ChooseFileName(file_name).IsEmpty(); }
    virtual bool Load(const char* file_name = nullptr);
    virtual bool Save(const char* file_name = nullptr) const;

    // Gives 8-bit RGBA, whatever the file holds. After a failure, the rows read so far stay.
    bool ReadTiff(TextView file_name);
    // Refuses an image of floats, or without pixels, before it touches the file.
    bool WriteTiff(TextView file_name, TiffCompression compression, int jpeg_quality) const;

protected:
    bool ConstructProperties(bool force) override;

    template <class T>
    static T* CloneImage(const T& original, KFbxObject* container, CloneType type) {
        return CloneObject(original, container, type, [&](T& clone) { clone.CopyFrom(original); });
    }
    KFbxPixelView Describe(void* pixels) const { return {pixels, GetFormat(), Width.Get(), Height.Get()}; }
    // Sizes the block to suit the properties, and answers its pixels.
    void* UpdateBuffer(PixelBlock& block) const;

private:
    KString ChooseFileName(const char* given) const { return given ? KString(given) : Url.Get(); }
};

// Keeps its pixels in one block, made on first use. A change of the size in bytes clears them to zero.
class KFbxRawImage : public KFbxImage {
    ZNT_OBJECT(KFbxRawImage)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    const void* GetReadBuffer() const override { return UpdateBuffer(block_); }
    void* GetWriteBuffer() override { return UpdateBuffer(block_); }

    // The image's own view, refreshed by each call.
    virtual const KFbxPixelView* GetReadView() const { return RefreshView(); }
    virtual void ReleaseReadView() const {}
    virtual const KFbxPixelView* GetWriteView() { return RefreshView(); }
    virtual void ReleaseWriteView() {}

private:
    const KFbxPixelView* RefreshView() const;

    mutable PixelBlock block_;
    mutable KFbxPixelView view_;
};

// Stores no tiles: it is a raw image without the views.
class KFbxTiledImage : public KFbxImage {
    ZNT_OBJECT(KFbxTiledImage)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    const void* GetReadBuffer() const override { return UpdateBuffer(block_); }
    void* GetWriteBuffer() override { return UpdateBuffer(block_); }

private:
    mutable PixelBlock block_;
};

}  // namespace zntkit
