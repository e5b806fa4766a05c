/*
 * Carries decoded images between TIFF files and converter buffers, and passes other conversions to
 * the callback registered for a file's extension. Reading checks the extent, the sample layout and
 * the size in bytes before it shapes the buffer, then fills it strip by strip and unpacks paired
 * chroma on the way. Writing goes to a scratch file that takes the final name only once it is
 * complete. Neither direction converts colors; the buffer's color model records what the samples
 * mean.
 */
#include "toolkit/geometry/images/image_converter.h"

#include <algorithm>

#include "platform/file_system.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/path.h"
#include "toolkit/core/scratch_file.h"
#include "toolkit/geometry/images/tiff_file.h"

namespace zntkit {
namespace {

constexpr int kYCbCrChannels = 3;
// Two luma samples, then the blue and the red difference that both share.
constexpr int kPairSize = 4;

// How the strips store their samples. The channel count is that of the unpacked pixels, so it is 3
// for paired chroma too, although a stored pair takes four bytes for two pixels.
struct SampleLayout {
    ColorModel model;
    std::int8_t channel_count;
    bool paired;  // the chroma is halved along the rows
};

// Empty for samples that a converter buffer can't hold.
std::optional<SampleLayout> ReadSampleLayout(const TiffFile& file) {
    const int channel_count = file.ReadShort(TIFFTAG_SAMPLESPERPIXEL);
    // The count must fit the signed byte that the buffer's Init takes, so 200 channels are
    // refused. Separate planes are refused because the rows are read as interleaved pixels.
    if (file.ReadShort(TIFFTAG_BITSPERSAMPLE) != 8 || !std::in_range<std::int8_t>(channel_count) ||
        file.ReadShort(TIFFTAG_PLANARCONFIG) != PLANARCONFIG_CONTIG) {
        return std::nullopt;
    }
    // These stay 1 by 1 when the file has no such tag.
    std::uint16_t horizontal = 1;
    std::uint16_t vertical = 1;
    if (!TIFFGetField(file.Get(), TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical)) {
        // libtiff would size the strips for 2 by 2.
        TIFFSetField(file.Get(), TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    }
    // Chroma halved between rows would be shared by two of them, while the unpacking handles each
    // row by itself.
    if ((horizontal != 1 && horizontal != 2) || vertical != 1) return std::nullopt;

    const int photometric = file.ReadShort(TIFFTAG_PHOTOMETRIC);
    if (photometric == PHOTOMETRIC_RGB) {
        return SampleLayout{ColorModel::kRgb, static_cast<std::int8_t>(channel_count), false};
    }
    if (photometric != PHOTOMETRIC_YCBCR || channel_count != kYCbCrChannels) return std::nullopt;
    return SampleLayout{ColorModel::kYCbCr, kYCbCrChannels, horizontal == 2};
}

// Expands one row. With a width of 3, pixels 0 and 1 take bytes 0 and 1 as luma and share bytes 2
// and 3; pixel 2 takes bytes 4, 6 and 7, and byte 5 is skipped as the filler of the last pair.
void UnpackPairs(const std::uint8_t* pairs, int width, std::uint8_t* pixels) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* pair = pairs + std::ptrdiff_t{x / 2} * kPairSize;
        *pixels++ = pair[x % 2];
        *pixels++ = pair[2];
        *pixels++ = pair[3];
    }
}

// Plain samples are decoded straight into `pixels`, which must hold the full extent. Paired ones
// go through a block of one strip first. After a failure, the strips decoded before it remain in
// `pixels`.
bool ReadStrips(const TiffFile& file, const TiffExtent& extent, const SampleLayout& layout,
                std::uint8_t* pixels) {
    const std::ptrdiff_t row_size = std::ptrdiff_t{extent.width} * layout.channel_count;
    // An odd width still stores a whole last pair: 5 pixels take 3 pairs, so 12 stored bytes
    // become 15 unpacked ones.
    const int pair_count = (extent.width + 1) / 2;
    const std::ptrdiff_t stored_row_size = layout.paired ? std::ptrdiff_t{pair_count} * kPairSize : row_size;
    PixelBlock pairs;
    if (layout.paired) pairs.Resize(pair_count, extent.rows_per_strip, kPairSize);

    for (int first = 0; first < extent.height; first += extent.rows_per_strip) {
        // The last strip may be shorter: 10 rows in strips of 4 are read as 4, 4 and 2.
        const int row_count = std::min(extent.rows_per_strip, extent.height - first);
        std::uint8_t* rows = pixels + first * row_size;
        std::uint8_t* stored = layout.paired ? pairs.GetData() : rows;
        const tmsize_t size = row_count * stored_row_size;
        const std::uint32_t strip = TIFFComputeStrip(file.Get(), static_cast<std::uint32_t>(first), 0);
        // The null check catches a pair block that could not be allocated. A strip that yields
        // fewer bytes than its rows need counts as a failure.
        if (!stored || TIFFReadEncodedStrip(file.Get(), strip, stored, size) != size) return false;
        for (int row = 0; layout.paired && row < row_count; ++row) {
            UnpackPairs(stored + row * stored_row_size, extent.width, rows + row * row_size);
        }
    }
    return true;
}

// The layout must be written first, since libtiff needs the tags to know how long a row is. With a
// height of 0, nothing but the layout is written.
bool WriteRows(TiffFile& file, const TiffLayout& layout, std::span<const std::uint8_t> pixels) {
    if (!file.WriteLayout(layout)) return false;
    const std::ptrdiff_t row_size = std::ptrdiff_t{layout.width} * layout.samples_per_pixel;
    for (int row = 0; row < layout.height; ++row) {
        if (!file.WriteRow(row, pixels.data() + row * row_size)) return false;
    }
    return true;
}

bool Decode(TextView file_name, KFbxImageConverterBuffer& buffer, std::uint64_t max_pixel_bytes) {
    const TiffFile file = TiffFile::Open(file_name);
    if (!file) return false;
    const std::optional<TiffExtent> extent = file.ReadExtent();
    const std::optional<SampleLayout> layout = ReadSampleLayout(file);
    if (!extent || !layout) return false;
    // Widened before multiplying: 40000 by 40000 by 3 is 4,800,000,000 bytes, more than 32 bits
    // can hold.
    const std::uint64_t pixel_bytes = std::uint64_t{static_cast<std::uint32_t>(extent->width)} *
                                      static_cast<std::uint32_t>(extent->height) *
                                      static_cast<std::uint8_t>(layout->channel_count);
    if (pixel_bytes > max_pixel_bytes) return false;
    // Up to here the buffer is unchanged, so a file refused by the checks above leaves the earlier
    // image in place; a failing strip does not.
    buffer.Init(extent->width, extent->height, true, layout->model, layout->channel_count);
    // The span is empty when the block was refused or memory ran out, which Init doesn't report
    // through IsValid.
    return !buffer.GetPixels().empty() && ReadStrips(file, *extent, *layout, buffer.GetPixels().data());
}

}  // namespace

void KFbxImageConverterBuffer::Init(int width, int height, bool allocate, ColorModel model,
                                    std::int8_t channel_count) {
    const Shape shape{width, height, model, channel_count};
    // The block alone would keep its bytes when only the proportions change, as from 4 by 2 to 2
    // by 4. Freeing it first makes sure that a new shape starts from zeros.
    if (!allocate || shape != shape_) pixels_.Free();
    shape_ = shape;
    const bool known_model = model == ColorModel::kRgb || model == ColorModel::kYCbCr;
    // Without `allocate` any shape counts as valid, so IsValid doesn't mean that there are pixels.
    valid_ = !allocate || (width > 0 && height > 0 && channel_count > 0 && known_model);
    if (valid_ && allocate) pixels_.Resize(width, height, channel_count);
}

KFbxObject* KFbxImageConverter::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type,
                       [this](KFbxImageConverter& clone) { clone.callbacks_ = callbacks_; });
}

void KFbxImageConverter::AddCallback(TextView extension, KFbxImageConverterCallback callback) {
    callbacks_.Add(extension, callback);
}

bool KFbxImageConverter::Convert(ImageConversion direction, KString* file_name,
                                 KFbxImageConverterBuffer* buffer) const {
    if (!file_name) return false;
    // The callback is chosen by the name as it is on entry; if the callback changes the name, no
    // second lookup follows.
    const KFbxImageConverterCallback callback = callbacks_.Find(KFbxExtractFileExtension(*file_name));
    return callback && callback(direction, file_name, buffer) == 0;
}

bool KFbxImageConverter::ReadTiffFile(TextView file_name, KFbxImageConverterBuffer& buffer,
                                      bool delete_file) {
    // The same limit that PixelBlock applies, so an image that passes it isn't refused later for
    // its size.
    return ReadTiffFile(file_name, buffer, delete_file, limits::kMaxImageBytes);
}

bool KFbxImageConverter::ReadTiffFile(TextView file_name, KFbxImageConverterBuffer& buffer, bool delete_file,
                                      std::uint64_t max_pixel_bytes) {
    if (!Decode(file_name, buffer, max_pixel_bytes)) return false;
    // Decode's file object has been destroyed by now. The answer stays true whatever comes of the
    // removal, because the pixels have been read.
    if (delete_file) platform::RemoveFile(file_name);
    return true;
}

bool KFbxImageConverter::WriteTiffFile(TextView file_name, bool compress,
                                       const KFbxImageConverterBuffer& buffer) {
    const std::span<const std::uint8_t> pixels = buffer.GetPixels();
    // Missing pixels are accepted only for an image without rows, which has none to write.
    if (pixels.empty() && buffer.GetHeight() != 0) return false;
    // YCbCr samples are written as they are and only tagged as such, which lets ReadTiffFile give
    // back the same color model.
    const TiffLayout layout{
        .width = buffer.GetWidth(),
        .height = buffer.GetHeight(),
        .samples_per_pixel = buffer.GetChannelCount(),
        .photometric = buffer.GetColorModel() == ColorModel::kYCbCr ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB,
        .compression = compress ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE,
    };
    // Half an image would pass for the whole with whoever finds the file later, or at once in another loader.
    const auto existing = platform::GetStatus(file_name, platform::Links::kDoNotFollow);
    // The status is that of the link itself, not of what it points to, so a link is recognized
    // even when its target doesn't exist.
    if (existing && existing->kind == platform::FileKind::kLink) return false;
    ScratchFile scratch{file_name};
    if (!scratch.Stream()) return false;
    TiffFile file = TiffFile::Create(scratch.Path(), platform::Links::kDoNotFollow);
    // Finish has to succeed before the move, as the file isn't complete until then. On any failure
    // the scratch file is discarded and the move is never reached.
    if (!file || !WriteRows(file, layout, pixels) || !file.Finish()) {
        file.Discard(scratch.Path());
        return false;
    }
    return scratch.MoveTo(file_name);
}

}  // namespace zntkit
