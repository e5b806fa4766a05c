/*
 * Loads TIFF files into an image and saves an image as TIFF, through libtiff. Reading decodes one
 * strip at a time into a temporary RGBA raster and copies its rows, turned the right way up, into
 * the image. Writing converts one row at a time into RGB or RGBA order and hands it to the file.
 * Both reach the pixels through the region copies, so they work for any derived image that
 * supplies a buffer.
 */
#include <algorithm>
#include <bit>
#include <climits>

#include "toolkit/geometry/images/image.h"
#include "toolkit/geometry/images/tiff_file.h"

namespace zntkit {
namespace {

static_assert(std::endian::native == std::endian::little, "libtiff packs red into the low byte of a word");
// How a raster word looks in memory: opaque red is the word 0xFF0000FF, whose bytes lie as FF 00
// 00 FF, red first and alpha last.
constexpr KFbxImagePixelFormat kRasterFormat{ComponentEncoding::k8Bit, PixelEncoding::kRgba};

constexpr int kDefaultJpegQuality = 50;

// Any value other than LZW and JPEG means no compression.
int ToScheme(TiffCompression compression) {
    if (compression == TiffCompression::kLzw) return COMPRESSION_LZW;
    return compression == TiffCompression::kJpeg ? COMPRESSION_JPEG : COMPRESSION_NONE;
}

// An image that makes its block on request counts as having pixels as soon as its size is
// positive, even if nothing was ever drawn; they are zeros then.
bool HasPixels(const KFbxImage& image) {
    const bool has_pixels = image.GetReadBuffer() != nullptr;
    image.ReleaseReadBuffer();
    return has_pixels;
}

}  // namespace

bool KFbxImage::Load(const char* file_name) {
    // The chosen name is a temporary string that lives until the end of this expression, so the
    // view passed on stays valid during the call.
    return HasFileName(file_name) && ReadTiff(ChooseFileName(file_name));
}

bool KFbxImage::Save(const char* file_name) const {
    return HasFileName(file_name) &&
           WriteTiff(ChooseFileName(file_name), TiffCompression::kLzw, kDefaultJpegQuality);
}

bool KFbxImage::ReadTiff(TextView file_name) {
    const TiffFile file = TiffFile::Open(file_name);
    const std::optional<TiffExtent> extent = file ? file.ReadExtent() : std::nullopt;
    if (!extent) return false;
    const auto [width, height, rows_per_strip] = *extent;
    // A file without rows counts as read, and the image keeps its former size, format and pixels.
    if (height == 0) return true;
    PixelBlock raster;
    // Room for one strip, not for the whole image; each pass of the loop reuses it.
    raster.Resize(width, rows_per_strip, kRasterFormat.GetBytesPerPixel());
    if (!raster.GetData()) return false;
    const KFbxPixelView strip{raster.GetData(), kRasterFormat, width, rows_per_strip};

    constexpr int kStopOnError = 1;
    for (int first = 0; first < height; first += rows_per_strip) {
        auto* words = static_cast<std::uint32_t*>(strip.pixels);
        // libtiff wants the first row of a strip here, which stepping by the rows per strip
        // ensures.
        if (!TIFFReadRGBAStripExt(file.Get(), static_cast<std::uint32_t>(first), words, kStopOnError))
            return false;
        // Delayed until a strip has been decoded, so a file that fails at once leaves the image as
        // it was.
        if (first == 0) SetFormatAndSize(kRasterFormat, width, height);
        // A strip comes bottom row first.
        const int row_count = std::min(rows_per_strip, height - first);
        for (int row = 0; row < row_count; ++row) {
            // With 10 rows in strips of 4, the last strip starts at 8 and has 2 rows: its row 0
            // goes to image row 9 and its row 1 to row 8. The copy fails when the image has no
            // buffer to write to.
            if (!CopyRegionFromView(0, first + row_count - 1 - row, strip, 0, row, width, 1)) return false;
        }
    }
    return true;
}

bool KFbxImage::WriteTiff(TextView file_name, TiffCompression compression, int jpeg_quality) const {
    const KFbxImagePixelFormat own = GetFormat();
    if (own.component == ComponentEncoding::k32BitFloat || !HasPixels(*this)) return false;
    // Blue-first images are written red first. The row view below has this format, so the copy
    // into it swaps the channels; the sample size stays the same.
    const KFbxImagePixelFormat format{own.component,
                                      own.HasAlpha() ? PixelEncoding::kRgba : PixelEncoding::kRgb};
    const TiffLayout layout{
        .width = Width.Get(),
        .height = Height.Get(),
        .samples_per_pixel = format.GetChannelCount(),
        .bits_per_sample = format.GetBytesPerSample() * CHAR_BIT,
        .compression = ToScheme(compression),
        .jpeg_quality = jpeg_quality,
    };
    PixelBlock samples;
    samples.Resize(layout.width, 1, format.GetBytesPerPixel());
    // Checked before the file is created, so that a lack of memory leaves an existing file alone.
    if (!samples.GetData()) return false;
    const KFbxPixelView row{samples.GetData(), format, layout.width, 1};

    TiffFile file = TiffFile::Create(file_name, platform::Links::kFollow);
    if (!file || !file.WriteLayout(layout)) return false;
    for (int y = 0; y < layout.height; ++y) {
        if (!CopyRegionToView(row, 0, 0, 0, y, layout.width, 1) || !file.WriteRow(y, row.pixels))
            return false;
    }
    return file.Finish();
}

}  // namespace zntkit
