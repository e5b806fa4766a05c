/*
 * Does by hand the bare work that a load cannot avoid: it reads the file, converts or inflates its
 * values and fills a block as large as the frame. LoadFloor is the shared path and takes the
 * decoding as a function; XmlFloor stands apart because libxml2 reads the file itself. Nobody uses
 * the decoded values, so compiler barriers keep the work from being removed. Blocks that live
 * until the end of a timed function are freed after its clock is read.
 */
#include "bench/floors.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "bench/measuring.h"
#include "bench/models/writers.h"
#include "platform/file_system.h"
#include "toolkit/core/ascii.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/file/byte_order.h"
#include "toolkit/io/file/format.h"
#include "toolkit/pointcache/pc2_file.h"
#include "znt/records.h"

namespace zntbench {
namespace {

using namespace zntkit;

// From the kit's hooks, so that a large one is mapped as the library's own blocks are.
class FreshBlock {
public:
    // Letting the pointer escape makes later stores into the block count as visible at a
    // ClobberMemory, so they cannot be dropped.
    explicit FreshBlock(std::size_t size) : bytes_{HookAllocator<char>{}.allocate(size)}, size_{size} {
        benchmark::DoNotOptimize(Data());
    }

    char* Data() const { return bytes_.get(); }
    std::string_view View() const { return {Data(), size_}; }

private:
    HookPtr<char> bytes_;
    std::size_t size_;
};

FreshBlock ReadFile(const std::string& path) {
    const platform::File file = platform::OpenFile(path, "rb");
    Require(file != nullptr, "a file");
    const std::size_t size = platform::GetSize(file.get()).value();
    FreshBlock block{size};
    // A short read fails, since it would pass for a faster floor.
    Require(std::fread(block.Data(), 1, size, file.get()) == size, "the whole file");
    return block;
}

FreshBlock WriteFrame(const Shape& shape) {
    FreshBlock frame{FrameBytes(shape)};
    // Writes every byte, so the cost of the kernel's fresh pages is part of the floor.
    std::memset(frame.Data(), 1, FrameBytes(shape));
    benchmark::ClobberMemory();
    return frame;
}

// Answers where the number ended. Where there is none, as at a lone "-", from_chars answers
// `first`, and the caller's loop has to step on by itself.
template <typename Number>
const char* Convert(const char* first, const char* end) {
    Number number{};
    const char* const after = std::from_chars(first, end, number).ptr;
    benchmark::DoNotOptimize(number);
    return after;
}

// Whole numbers take the cheaper conversion.
void ConvertNumbers(std::string_view text) {
    const char* const end = text.data() + text.size();
    for (const char* next = text.data(); next < end; ++next) {
        if (!ascii::IsDigit(*next) && *next != '-') continue;
        const char* const after = Convert<std::int64_t>(next, end);
        // The whole-number attempt stops at the '.' of "-1.5", which is then converted again from
        // its start as a double; "12 " is done after the first attempt.
        next = after < end && (*after == '.' || *after == 'e') ? Convert<double>(next, end) : after;
        // The loop's increment skips the character after a number, which would step past the end
        // when the text ends in a digit.
        if (next == end) break;
    }
}

// Takes siblings in a loop and recurses only into children, so the stack grows with the nesting
// and not with the number of elements.
void ConvertNumbers(const xmlNode* first) {
    for (const xmlNode* node = first; node; node = node->next) {
        if (node->type == XML_TEXT_NODE) ConvertNumbers(reinterpret_cast<const char*>(node->content));
        if (node->type == XML_ELEMENT_NODE) ConvertNumbers(node->children);
    }
}

// The 32-bit words that records, arrays and texts start with.
std::uint32_t Word(const char* words, int index) {
    // `index` counts words, not bytes: index 2 reads bytes 8 to 11.
    return LoadNumber<std::uint32_t>(words + index * sizeof(std::uint32_t), std::endian::little);
}

// Answers where the next value starts.
const char* DecodeFbxValue(const char* value) {
    // A type byte comes first. Strings and raw data are tested before the capitals, which stand
    // for single values of fixed size, because they carry a length: a string of 5 bytes takes 4 +
    // 5 after its type. What remains is an array.
    const char type = *value++;
    if (type == fbx::kString || type == fbx::kRaw) return value + sizeof(std::uint32_t) + Word(value, 0);
    if (ascii::IsUpper(type)) return value + fbx::ElementSize(type);

    const char* const data = value + fbx::kArrayHeaderSize;
    if (Word(value, 1) == fbx::kCompressedArray) {
        // The header's words are the element count, the encoding and the stored length. 1,000
        // elements of 8 bytes inflate to 8,000, but the step to the next value uses the stored
        // length.
        uLongf size = Word(value, 0) * fbx::ElementSize(type);
        const FreshBlock array{size};
        Require(uncompress(reinterpret_cast<Bytef*>(array.Data()), &size,
                           reinterpret_cast<const Bytef*>(data), Word(value, 2)) == Z_OK,
                "an array that inflates");
    }
    return data + Word(value, 2);
}

// A record starts with its end, counted from the start of the file, which is why `file` is passed
// down, and its number of values; the header's last byte is the length of the name. An end of 0
// closes a list. Bytes left between the last value and the end are a nested list.
void WalkFbxRecords(const char* file, const char* record) {
    for (; Word(record, 0) != 0; record = file + Word(record, 0)) {
        const char* next = record + fbx::kRecordHeaderSize + record[fbx::kRecordHeaderSize - 1];
        for (std::uint32_t values = Word(record, 1); values > 0; --values) {
            next = DecodeFbxValue(next);
        }
        if (next < file + Word(record, 0)) WalkFbxRecords(file, next);
    }
}

double LoadFloor(const std::string& path, const Shape& shape, void (*decode)(std::string_view file)) {
    const Stopwatch watch;
    const FreshBlock file = ReadFile(path);
    decode(file.View());
    const FreshBlock frame = WriteFrame(shape);
    return watch.Seconds();
}

}  // namespace

std::uint64_t FrameBytes(const Shape& shape) {
    return shape.meshes * sizeof(S3DMesh) + shape.Triangles() * sizeof(S3DTriangle);
}

double TextFloor(const std::string& path, const Shape& shape) {
    return LoadFloor(path, shape, ConvertNumbers);
}

double XmlFloor(const std::string& path, const Shape& shape) {
    const Stopwatch watch;
    // XML_PARSE_HUGE lifts the parser's built-in limits, which long texts of numbers can exceed.
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document{
        xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE), xmlFreeDoc};
    Require(document != nullptr, "XML");
    ConvertNumbers(document->children);
    const FreshBlock frame = WriteFrame(shape);
    return watch.Seconds();
}

double BinaryFbxFloor(const std::string& path, const Shape& shape) {
    return LoadFloor(path, shape, [](std::string_view file) {
        WalkFbxRecords(file.data(), &file[fbx::kBinaryHeaderSize]);
    });
}

double PlainFloor(const std::string& path, const Shape& shape) {
    return LoadFloor(path, shape, [](std::string_view) {});
}

double ReadFloor(const std::string& path) {
    const Stopwatch watch;
    const FreshBlock file = ReadFile(path);
    return watch.Seconds();
}

double CopyFloor(const Shape& shape) {
    const FreshBlock frame = WriteFrame(shape);
    // Starts after the source is written, so only the new block and the copy are timed.
    const Stopwatch watch;
    const FreshBlock copy{FrameBytes(shape)};
    std::memcpy(copy.Data(), frame.Data(), FrameBytes(shape));
    benchmark::ClobberMemory();
    return watch.Seconds();
}

double Pc2Floor(const std::string& path, const Shape& shape) {
    const platform::File file = platform::OpenFile(path, "rb");
    Require(file && platform::Seek(file.get(), sizeof kPc2Signature + sizeof(Pc2Header)), "a PC2 file");
    // Both vectors are filled with zeros before the clock starts, so their pages are already
    // there. The seek has passed the header, and the samples are then read one after another.
    std::vector<float> sample(3 * shape.PointsPerMesh());
    std::vector<S3DVertex> vertices(shape.PointsPerMesh());
    benchmark::DoNotOptimize(vertices.data());

    const Stopwatch watch;
    for (int i = 0; i < kSampleCount; ++i) {
        Require(std::fread(sample.data(), sizeof(float), sample.size(), file.get()) == sample.size(),
                "a sample");
        for (std::size_t point = 0; point < vertices.size(); ++point) {
            std::memcpy(vertices[point].position, &sample[3 * point], sizeof vertices[point].position);
        }
        benchmark::ClobberMemory();
    }
    return watch.Seconds() / kSampleCount;
}

}  // namespace zntbench
