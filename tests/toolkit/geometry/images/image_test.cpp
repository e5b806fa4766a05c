/*
 * Tests the path of pixels between TIFF files, converter buffers and image objects. TiffBytes
 * builds small files by hand, so that layouts the writer would not produce can be read too, and
 * the two PixelsOf overloads turn pixels into strings that compare in one step. Files live in a
 * temporary folder owned by the fixture, and tests often reuse the name "a", each write replacing
 * the last.
 */
#include "toolkit/geometry/images/image.h"

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>

#include "tests/support/scene_fixture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/geometry/images/image_converter.h"
#include "toolkit/geometry/images/tiff_file.h"

namespace zntkit {
namespace {

using Tags = std::map<std::uint16_t, std::vector<std::uint16_t>>;

constexpr KFbxImagePixelFormat kRgb8{ComponentEncoding::k8Bit, PixelEncoding::kRgb};
constexpr KFbxImagePixelFormat kBgr8{ComponentEncoding::k8Bit, PixelEncoding::kBgr};

// An uncompressed file of one or two strips; unless the tags say otherwise, of 1 by 2 pixels in 8-bit RGB.
std::string TiffBytes(Tags tags, const std::string& first_strip, const std::string& second_strip = "") {
    const auto word = [](std::size_t value) { return static_cast<std::uint16_t>(value); };
    constexpr std::uint16_t kHeaderSize = 8;
    constexpr std::uint16_t kDataOffset = 256;
    // The merge adds only tags that the caller left out, so a caller's value always wins over the
    // default here.
    tags.merge(Tags{{TIFFTAG_IMAGEWIDTH, {1}},
                    {TIFFTAG_IMAGELENGTH, {2}},
                    {TIFFTAG_BITSPERSAMPLE, {8}},
                    {TIFFTAG_PHOTOMETRIC, {PHOTOMETRIC_RGB}},
                    {TIFFTAG_SAMPLESPERPIXEL, {3}},
                    {TIFFTAG_STRIPOFFSETS, {kDataOffset}},
                    {TIFFTAG_STRIPBYTECOUNTS, {word(first_strip.size())}}});
    if (!second_strip.empty()) {
        // The second strip starts right behind the first: after 6 bytes of first strip its offset
        // is 256 + 6 = 262.
        tags[TIFFTAG_STRIPOFFSETS].push_back(word(kDataOffset + first_strip.size()));
        tags[TIFFTAG_STRIPBYTECOUNTS].push_back(word(second_strip.size()));
    }
    // The 8-byte header holds the byte order, the version and the directory's offset, written as a
    // 32-bit number in two halves with the low one first. The entry count that follows opens the
    // directory.
    std::vector<std::uint16_t> words{TIFF_LITTLEENDIAN, TIFF_VERSION_CLASSIC, kHeaderSize, 0,
                                     word(tags.size())};
    for (const auto& [tag, values] : tags) {
        // An entry takes 12 bytes, the last four being room for two short values. A single value
        // is written twice and the count of 1 makes readers ignore the repeat; more than two
        // values would not fit. The map supplies the tags in ascending order, as the format
        // requires.
        words.insert(words.end(), {tag, TIFF_SHORT, word(values.size()), 0, values.front(), values.back()});
    }
    // The zeros that fill the space up to the pixel data also serve as the offset of the next
    // directory, where 0 means there is none.
    words.resize(kDataOffset / 2);
    return std::string(reinterpret_cast<const char*>(words.data()), kDataOffset) + first_strip + second_strip;
}

std::string PixelsOf(const KFbxImageConverterBuffer& buffer) {
    return {buffer.GetPixels().begin(), buffer.GetPixels().end()};
}

// Rows are taken as packed without padding, so a 1 by 2 image in RGBA gives 1 * 2 * 4 = 8 bytes.
std::string PixelsOf(const KFbxImage& image) {
    const auto* bytes = static_cast<const char*>(image.GetReadBuffer());
    return {bytes, bytes + image.Width.Get() * image.Height.Get() * image.GetFormat().GetBytesPerPixel()};
}

class ImageTest : public SceneLayerTest {
protected:
    // The pixels are copied without a check of their length, so they must not exceed width *
    // height * bytes per pixel. A shorter text leaves the rest of the buffer as it was.
    template <class T = KFbxRawImage>
    T* MakeImage(KFbxImagePixelFormat format, int width, int height, std::string_view pixels) {
        T* image = Make<T>("image");
        image->SetFormatAndSize(format, width, height);
        std::copy(pixels.begin(), pixels.end(), static_cast<char*>(image->GetWriteBuffer()));
        return image;
    }

    test::TempFolder folder;
};

TEST_F(ImageTest, BufferSurvivesWritingAndReading) {
    // The name contains a letter outside ASCII, in UTF-8.
    const std::string path = folder.Path("b\xC3\xBC.tif");
    for (const bool compress : {false, true}) {
        for (const ColorModel model : {ColorModel::kRgb, ColorModel::kYCbCr}) {
            KFbxImageConverterBuffer written;
            written.Init(5, 3, true, model, model == ColorModel::kRgb ? 4 : 3);
            // The values run from 220 to 255 and wrap to 0 after 36 bytes; both buffers are
            // longer, with 45 or 60 bytes, so high and low values occur.
            std::iota(written.GetPixels().begin(), written.GetPixels().end(), std::uint8_t{220});
            ASSERT_TRUE(KFbxImageConverter::WriteTiffFile(path, compress, written));

            KFbxImageConverterBuffer read;
            // The last argument asks for the file to be deleted after reading. It reuses the
            // compress flag, so the file must be gone in the compressed rounds and still be there
            // in the others.
            ASSERT_TRUE(KFbxImageConverter::ReadTiffFile(path, read, compress));
            EXPECT_EQ(PixelsOf(read), PixelsOf(written));
            EXPECT_EQ(read.GetColorModel(), model);
            EXPECT_EQ(read.GetWidth(), 5);
            EXPECT_EQ(platform::IsRegularFile(path), !compress);
        }
    }
}

TEST_F(ImageTest, ChromaIsSharedOnlyWhereTheFileSaysSo) {
    const Tags::value_type ycbcr{TIFFTAG_PHOTOMETRIC, {PHOTOMETRIC_YCBCR}};
    KFbxImageConverterBuffer buffer;
    // Two neighbours in a row share one chroma pair, stored as two luma bytes followed by the
    // pair. With three pixels the second block of a row is half empty, so "3-cd" yields only "3cd"
    // and the dash is dropped.
    const Tags paired{ycbcr, {TIFFTAG_IMAGEWIDTH, {3}}, {TIFFTAG_YCBCRSUBSAMPLING, {2, 1}}};
    ASSERT_TRUE(KFbxImageConverter::ReadTiffFile(folder.Write("a", TiffBytes(paired, "12ab3-cd45ef6-gh")),
                                                 buffer, false));
    EXPECT_EQ(PixelsOf(buffer), "1ab2ab3cd4ef5ef6gh");
    // Without the subsampling tag each pixel is read with its own chroma, so the 2 * 2 * 3 = 12
    // bytes come back as they are, although the TIFF standard's default would be shared chroma.
    const Tags untagged{ycbcr, {TIFFTAG_IMAGEWIDTH, {2}}};
    ASSERT_TRUE(KFbxImageConverter::ReadTiffFile(folder.Write("a", TiffBytes(untagged, "1ab2cd3ef4gh")),
                                                 buffer, false));
    EXPECT_EQ(PixelsOf(buffer), "1ab2cd3ef4gh");
}

TEST_F(ImageTest, UnreadableFilesFailInSilenceAndStay) {
    const std::string data(12, 'x');
    const std::string files[] = {
        "no image at all",
        TiffBytes({{TIFFTAG_PHOTOMETRIC, {PHOTOMETRIC_MINISBLACK}}, {TIFFTAG_SAMPLESPERPIXEL, {1}}}, data),
        TiffBytes({{TIFFTAG_BITSPERSAMPLE, {16}}}, data),
        TiffBytes({{TIFFTAG_PLANARCONFIG, {PLANARCONFIG_SEPARATE}}}, data),
        TiffBytes({{TIFFTAG_PHOTOMETRIC, {PHOTOMETRIC_YCBCR}}, {TIFFTAG_YCBCRSUBSAMPLING, {2, 2}}}, data),
        TiffBytes({{TIFFTAG_IMAGEWIDTH, {65535}}, {TIFFTAG_IMAGELENGTH, {65535}}}, data),
        TiffBytes({{TIFFTAG_ROWSPERSTRIP, {1}}}, "abc", "d"),
    };
    // By default libtiff prints its errors to stderr, so the empty capture at the end shows that
    // its messages are held back.
    testing::internal::CaptureStderr();
    for (const std::string& bytes : files) {
        KFbxImageConverterBuffer buffer;
        // Deletion is requested here as well, but a file that could not be read must stay. The
        // number printed on failure is the position in the list.
        EXPECT_FALSE(KFbxImageConverter::ReadTiffFile(folder.Write("a", bytes), buffer, true))
            << &bytes - files;
        EXPECT_TRUE(folder.Has("a"));
    }
    EXPECT_FALSE(Make<KFbxRawImage>()->ReadTiff(folder.Path("a")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ImageTest, BufferKeepsItsPixelsUntilItsShapeChanges) {
    KFbxImageConverterBuffer buffer;
    buffer.Init(2, 1, true, ColorModel::kRgb, 3);
    buffer.GetPixels()[0] = 7;
    buffer.Init(2, 1, true, ColorModel::kRgb, 3);
    EXPECT_EQ(buffer.GetPixels()[0], 7);
    for (const bool allocate : {true, false}) {
        // A width of 0 is invalid when pixels are to be allocated and valid when they are not, yet
        // it cannot be written either way. A height of 0, tried below, can.
        buffer.Init(0, 1, allocate, ColorModel::kRgb, 3);
        EXPECT_EQ(buffer.IsValid(), !allocate);
        EXPECT_FALSE(KFbxImageConverter::WriteTiffFile(folder.Path("a"), false, buffer));
    }
    buffer.Init(1, 0, false, ColorModel::kRgb, 3);
    EXPECT_TRUE(KFbxImageConverter::WriteTiffFile(folder.Path("a"), false, buffer));
}

TEST_F(ImageTest, CloneOfConverterFindsCallbackByExtension) {
    auto* original = Make<KFbxImageConverter>();
    // A callback returns 0 for success, and the name it sets reaches the caller.
    original->AddCallback("tif", [](ImageConversion, KString* name, KFbxImageConverterBuffer*) {
        *name = "renamed.png";
        return 0;
    });
    original->AddCallback("bad", [](ImageConversion, KString*, KFbxImageConverterBuffer*) { return 1; });
    const KFbxImageConverter* converter = original->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(manager->GetImageConverter(1), converter);

    KString name = "wood.TIF";
    EXPECT_TRUE(converter->Convert(ImageConversion::kFromBuffer, &name, nullptr));
    EXPECT_EQ(name, "renamed.png");
    // The first name finds the callback that reports failure. In the second, "tif" belongs to a
    // folder and the file itself has no extension.
    for (KString refused : {"wood.bad", "a.tif/wood"}) {
        EXPECT_FALSE(converter->Convert(ImageConversion::kFromBuffer, &refused, nullptr));
    }
}

TEST_F(ImageTest, PixelsLastWhileTheirSizeInBytesDoes) {
    KFbxRawImage* image = MakeImage(kRgb8, 2, 1, "abcdef");
    // Both shapes take 6 bytes, so the bytes stay as they are and are not reordered for BGR. RGBA
    // below needs 8 and starts from zeros.
    image->SetFormatAndSize(kBgr8, 1, 2);
    EXPECT_EQ(PixelsOf(*image), "abcdef");
    EXPECT_EQ(image->GetReadView()->height, 2);
    image->Channels.Set(PixelEncoding::kRgba);
    EXPECT_EQ(PixelsOf(*image), std::string(8, '\0'));
    // The product of two negative sides is positive, so each side has to be checked by itself;
    // INT_MAX covers a size that overflows.
    for (const int side : {-2, INT_MAX}) {
        image->SetFormatAndSize(kRgb8, side, side);
        EXPECT_EQ(image->GetReadBuffer(), nullptr);
    }
}

TEST_F(ImageTest, ClonesOwnTheirPixels) {
    for (const CloneType type : {CloneType::kInstance, CloneType::kCopy}) {
        KFbxTiledImage* image = MakeImage<KFbxTiledImage>(kBgr8, 2, 1, "abcdef");
        const KFbxTiledImage* clone = image->TypedClone(nullptr, type);
        image->SetFormatAndSize({}, 9, 9);
        EXPECT_EQ(PixelsOf(*clone), "abcdef");
    }
}

TEST_F(ImageTest, SavedImageLoadsAsRgba) {
    KFbxRawImage* image = MakeImage(kBgr8, 1, 2, "abcdef");
    EXPECT_FALSE(image->Save());
    image->Url.Set(folder.Path("a.tif"));
    ASSERT_TRUE(image->Save());
    ASSERT_TRUE(image->Load());
    EXPECT_EQ(PixelsOf(*image), "cba\377fed\377");
    EXPECT_FALSE(Make<KFbxImage>()->Load(folder.Path("a.tif").c_str()));

    // A single flat grey survives lossy JPEG unchanged, which permits an exact comparison. Only
    // the last of the 20 rows is checked, 4 * 19 = 76 bytes in.
    const std::string grey(3 * 20, 'x');
    const bool written =
        MakeImage(kRgb8, 1, 20, grey)->WriteTiff(folder.Path("a.tif"), TiffCompression::kJpeg, 100);
    ASSERT_EQ(written, TIFFIsCODECConfigured(COMPRESSION_JPEG) != 0);  // the cross-built libtiff has no JPEG
    if (!written) return;
    ASSERT_TRUE(image->Load());
    EXPECT_EQ(PixelsOf(*image).substr(4 * 19), "xxx\377");
}

TEST_F(ImageTest, StripsLoadTopRowFirst) {
    const Tags tags{{TIFFTAG_IMAGELENGTH, {3}}, {TIFFTAG_ROWSPERSTRIP, {2}}};
    auto* image = Make<KFbxRawImage>();
    ASSERT_TRUE(image->ReadTiff(folder.Write("a", TiffBytes(tags, "abcdef", "ghi"))));
    EXPECT_EQ(PixelsOf(*image), "abc\377def\377ghi\377");
}

TEST_F(ImageTest, RefusedFloatImageLeavesTheTargetAlone) {
    // The target already exists, so the refusal must come before the file is opened for writing,
    // which would empty it.
    const std::string path = folder.Write("a", "precious");
    EXPECT_FALSE(
        MakeImage({ComponentEncoding::k32BitFloat, PixelEncoding::kRgb}, 1, 1, "")->Save(path.c_str()));
    EXPECT_EQ(folder.Read("a"), "precious");
}

}  // namespace
}  // namespace zntkit
