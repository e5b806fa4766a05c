#include "toolkit/geometry/images/tiff_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <utility>

#include "toolkit/core/exhaustion.h"
#include "toolkit/core/limits.h"

namespace zntkit {
namespace {

constexpr double kDotsPerInch = 72.0;
constexpr int kSamplesWithAlpha = 4;
// libtiff refuses JPEG strips that would split a block.
constexpr int kJpegBlockRows = 8;

std::FILE* StreamOf(thandle_t handle) {
    return static_cast<std::FILE*>(handle);
}

tmsize_t ReadBytes(thandle_t handle, void* bytes, tmsize_t count) {
    if (count <= 0) return 0;
    return static_cast<tmsize_t>(std::fread(bytes, 1, static_cast<std::size_t>(count), StreamOf(handle)));
}

tmsize_t WriteBytes(thandle_t handle, void* bytes, tmsize_t count) {
    if (count <= 0) return 0;
    return static_cast<tmsize_t>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), StreamOf(handle)));
}

toff_t SeekTo(thandle_t handle, toff_t offset, int origin) {
    const bool moved = platform::Seek(StreamOf(handle), static_cast<std::int64_t>(offset), origin);
    return static_cast<toff_t>(moved ? platform::Tell(StreamOf(handle)) : -1);
}

toff_t SizeOf(thandle_t handle) {
    return platform::GetSize(StreamOf(handle)).value_or(0);
}

int LeaveOpen(thandle_t) {
    return 0;
}

// Answering 1 keeps the message from the process-wide handlers.
int DropMessage(TIFF*, void*, const char*, const char*, std::va_list) {
    return 1;
}

}  // namespace

TiffFile TiffFile::Open(TextView path) {
    // "c" keeps the file's strips as they are, and "m" the file out of the address space.
    return {platform::OpenFile(path, "rb"), "rcm"};
}

TiffFile TiffFile::Create(TextView path, platform::Links links) {
    return {platform::OpenFile(path, "w+b", links), "w"};
}

TiffFile::TiffFile(platform::File file, const char* mode)
    : file_(std::move(file)), created_(file_ && *mode == 'w') {
    errno = 0;
    TIFFOpenOptions* options = file_ ? TIFFOpenOptionsAlloc() : nullptr;
    if (!options) return;
    TIFFOpenOptionsSetErrorHandlerExtR(options, DropMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, DropMessage, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(limits::kMaxImageBytes));
    tiff_ = TIFFClientOpenExt("", mode, file_.get(), ReadBytes, WriteBytes, SeekTo, LeaveOpen, SizeOf,
                              nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
}

TiffFile::~TiffFile() {
    if (tiff_) Close();
    // libtiff tells of a failed allocation only in a message, which may as well be about a damaged file, and
    // carries on with less. The C library's mark is what shows it.
    if (errno == ENOMEM) NoteExhaustion();
}

std::optional<TiffExtent> TiffFile::ReadExtent() const {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t rows_per_strip = 0;
    TIFFGetField(tiff_, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff_, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff_, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    if (!std::in_range<int>(width) || !std::in_range<int>(height)) return std::nullopt;
    rows_per_strip = rows_per_strip == 0 ? height : std::min(rows_per_strip, height);
    return TiffExtent{static_cast<int>(width), static_cast<int>(height), static_cast<int>(rows_per_strip)};
}

int TiffFile::ReadShort(std::uint32_t tag) const {
    std::uint16_t value = 0;
    return TIFFGetFieldDefaulted(tiff_, tag, &value) ? value : -1;
}

bool TiffFile::WriteLayout(const TiffLayout& layout) {
    // The compression comes first: libtiff loses its table of tags when the codec can't add its own for want
    // of memory, and any tag set before would then leave a directory that can't be written.
    const std::pair<std::uint32_t, int> tags[] = {
        {TIFFTAG_COMPRESSION, layout.compression},
        {TIFFTAG_IMAGEWIDTH, layout.width},
        {TIFFTAG_IMAGELENGTH, layout.height},
        {TIFFTAG_SAMPLESPERPIXEL, layout.samples_per_pixel},
        {TIFFTAG_BITSPERSAMPLE, layout.bits_per_sample},
        {TIFFTAG_PHOTOMETRIC, layout.photometric},
        {TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT},
        {TIFFTAG_ROWSPERSTRIP, layout.compression == COMPRESSION_JPEG ? kJpegBlockRows : 1},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_SUBFILETYPE, 0},
        {TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH},
    };
    for (const auto& [tag, value] : tags) {
        if (!TIFFSetField(tiff_, tag, value)) return false;
    }
    TIFFSetField(tiff_, TIFFTAG_XRESOLUTION, kDotsPerInch);
    TIFFSetField(tiff_, TIFFTAG_YRESOLUTION, kDotsPerInch);
    if (layout.compression == COMPRESSION_JPEG) TIFFSetField(tiff_, TIFFTAG_JPEGQUALITY, layout.jpeg_quality);
    // Without the tag, readers take the chroma to be halved both ways.
    if (layout.photometric == PHOTOMETRIC_YCBCR) TIFFSetField(tiff_, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    const std::uint16_t alpha = EXTRASAMPLE_ASSOCALPHA;
    return layout.samples_per_pixel != kSamplesWithAlpha ||
           TIFFSetField(tiff_, TIFFTAG_EXTRASAMPLES, 1, &alpha);
}

bool TiffFile::WriteRow(int row, const void* samples) {
    // libtiff alters a row only for a predictor or a foreign byte order, and neither is ever asked for.
    return TIFFWriteScanline(tiff_, const_cast<void*>(samples), static_cast<std::uint32_t>(row), 0) >= 0;
}

bool TiffFile::Finish() {
    const bool flushed = HasTagTable() && TIFFFlush(tiff_) != 0;
    Close();
    return platform::CloseChecked(std::move(file_)) && flushed;
}

void TiffFile::Discard(TextView path) {
    if (tiff_) Close();
    file_.reset();
    if (std::exchange(created_, false)) platform::RemoveFile(path);
}

bool TiffFile::HasTagTable() const {
    // Every table holds the width; without a table, libtiff finds no tag.
    return TIFFFieldWithTag(tiff_, TIFFTAG_IMAGEWIDTH) != nullptr;
}

void TiffFile::Close() {
    // When a codec couldn't add its tags for want of memory, libtiff has lost its table of tags, and writing
    // out the tags that were set would crash. What was written is incomplete anyway.
    if (!HasTagTable()) TIFFSetMode(tiff_, O_RDONLY);
    TIFFClose(std::exchange(tiff_, nullptr));
}

}  // namespace zntkit
