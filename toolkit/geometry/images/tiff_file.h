#pragma once

#include <tiffio.h>

#include <cstdint>
#include <optional>

#include "platform/file_system.h"
#include "toolkit/core/string.h"

namespace zntkit {

// What a file to be written holds: contiguous samples, top row first.
struct TiffLayout {
    int width = 0;
    int height = 0;
    int samples_per_pixel = 3;  // a fourth is associated alpha
    int bits_per_sample = 8;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    int jpeg_quality = 0;
};

// The size of the image in a file that is being read; all three are positive unless the image is empty.
struct TiffExtent {
    int width = 0;
    int height = 0;
    int rows_per_strip = 0;  // at most the height
};

// An open TIFF file; false when it couldn't be opened. Whatever libtiff has to say about it is dropped,
// without a change to the process-wide handlers, which belong to the host. An allocation that failed while it
// was open is noted as exhaustion when it closes.
class TiffFile {
public:
    static TiffFile Open(TextView path);
    // Replaces an existing file.
    static TiffFile Create(TextView path, platform::Links links);

    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    ~TiffFile();

    explicit operator bool() const { return tiff_ != nullptr; }
    TIFF* Get() const { return tiff_; }

    // Empty when a side doesn't fit an int.
    std::optional<TiffExtent> ReadExtent() const;
    // For tags that hold one 16-bit number. Gives the format's default, else -1, when the tag is absent.
    int ReadShort(std::uint32_t tag) const;

    bool WriteLayout(const TiffLayout& layout);
    bool WriteRow(int row, const void* samples);
    // Closes a written file, telling whether all of it reached the disk.
    bool Finish();
    // Closes a file that couldn't be written whole, and removes what was written of it.
    void Discard(TextView path);

private:
    TiffFile(platform::File file, const char* mode);

    bool HasTagTable() const;
    void Close();

    platform::File file_;
    TIFF* tiff_ = nullptr;
    bool created_ = false;
};

}  // namespace zntkit
