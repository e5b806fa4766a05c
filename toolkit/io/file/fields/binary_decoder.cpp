/*
 * Decodes the records of binary FBX data. Parse walks one level, checks each record and its values
 * against the bytes at hand, and hands out ranges of the buffer; the reads then take values from
 * those ranges one by one. A value begins with a type code, from which ValueSize works out its
 * length, and the reads step on through TakeValue or, for runs of one type, TakeNumber. Numbers
 * are loaded in the byte order of the file. Strings are copied, while raw values, and arrays where
 * possible, are views of the buffer. Compressed arrays draw on a shared allowance.
 */
#include "toolkit/io/file/fields/binary_decoder.h"

#define ZLIB_CONST
#include <zlib.h>

#include "toolkit/core/limits.h"
#include "toolkit/io/file/byte_order.h"
#include "toolkit/io/file/format.h"

namespace zntkit {
namespace {

constexpr std::uint32_t kLengthSize = sizeof(std::uint32_t);
// Deflate spends at least two bits on a run of 258 bytes.
constexpr std::uint64_t kMaxInflationRatio = 1032;

// Nothing unless the whole of `compressed` is one stream that inflates to at most `size` bytes. A stream that
// ends early gives the elements that it holds, and zeros for the rest.
ByteBuffer InflateArray(std::string_view compressed, std::uint64_t size) {
    ByteBuffer elements(size);
    z_stream stream{};
    // zlib's working memory comes from the toolkit's allocation hooks; the two functions must stay
    // a pair.
    stream.zalloc = [](void*, uInt count, uInt item_size) {
        return KMallocHook(std::size_t{count} * item_size);
    };
    stream.zfree = [](void*, void* block) { KFreeHook(block); };
    stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(elements.Bytes().data());
    stream.avail_out = static_cast<uInt>(size);
    int status = inflateInit(&stream);
    if (status == Z_OK) {
        // One call must do all the work: with Z_FINISH, zlib reports Z_STREAM_END only when the
        // whole stream fitted into the output. Data that inflates to more than `size` bytes is
        // therefore refused below.
        status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
    }
    // Lack of memory is thrown, so that it isn't taken for damaged data.
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_STREAM_END || stream.avail_in != 0) return {};
    std::fill_n(stream.next_out, stream.avail_out, Bytef{0});
    return elements;
}

// The size must be a multiple of `element_size`, or the last step would run past the end. An empty
// span is left alone.
void ReverseElements(std::span<char> elements, std::size_t element_size) {
    for (std::size_t offset = 0; offset < elements.size(); offset += element_size) {
        std::reverse(elements.data() + offset, elements.data() + offset + element_size);
    }
}

}  // namespace

// Three 32-bit numbers, then at offset 12 the length of the name, a single byte that has no byte
// order.
RecordHeader RecordHeader::Load(const char* bytes, std::endian order) {
    return {LoadNumber<std::uint32_t>(bytes, order), LoadNumber<std::uint32_t>(bytes + 4, order),
            LoadNumber<std::uint32_t>(bytes + 8, order), static_cast<std::uint8_t>(bytes[12])};
}

// Swaps the parts around the first separator: "Model", separator, "Cube" is stored as "Cube",
// stored separator, "Model". BinaryDecoder::ReadString swaps them back. Text without a separator
// stays as it is.
std::string ToStoredText(std::string_view text) {
    const std::size_t separator = text.find(fbx::kClassSeparator);
    if (separator == std::string_view::npos) return std::string(text);
    return std::string(text.substr(separator + fbx::kClassSeparator.size()))
        .append(fbx::kStoredClassSeparator)
        .append(text.substr(0, separator));
}

// Checks no bounds; callers must know that the number lies within the buffer.
template <class Number>
Number BinaryDecoder::Load(std::uint32_t offset) const {
    return LoadNumber<Number>(Bytes() + offset, order_);
}

// With its type code; 0 when there is no value, or one that is unknown or doesn't fit.
inline std::uint32_t BinaryDecoder::ValueSize(ByteRange rest) const {
    if (rest.IsEmpty()) return 0;
    // The header's last four bytes hold the length of the data, so a string of 3 bytes takes 1 + 4
    // + 3 = 8. The sum is made at 64 bits: a length of 0xFFFFFFFF would wrap to 4 at 32 bits and
    // seem to fit.
    const auto with_data = [&](std::uint32_t header_size) -> std::uint64_t {
        if (rest.Size() <= header_size) return 0;
        return std::uint64_t{1} + header_size +
               Load<std::uint32_t>(rest.begin + 1 + header_size - kLengthSize);
    };
    std::uint64_t size = 0;
    switch (const char type = Bytes()[rest.begin]) {
        case fbx::kChar:
        case fbx::kInt:
        case fbx::kInt64:
        case fbx::kFloat:
        case fbx::kDouble: size = 1 + fbx::ElementSize(type); break;
        case fbx::kString:
        case fbx::kRaw: size = with_data(kLengthSize); break;
        // Any other type with a known element size is taken for an array.
        default: size = fbx::ElementSize(type) != 0 ? with_data(fbx::kArrayHeaderSize) : 0;
    }
    return size <= rest.Size() ? static_cast<std::uint32_t>(size) : 0;
}

// An unsound value comes back empty and leaves `rest` where it was, so a loop over the values
// stops there and later reads find the same spot.
inline ByteRange BinaryDecoder::TakeValue(ByteRange& rest) const {
    const ByteRange value{rest.begin, rest.begin + ValueSize(rest)};
    rest.begin = value.end;
    return value;
}

// These two spare a long run of one type the work of telling types apart.
template <char kType>
bool BinaryDecoder::StartsWith(ByteRange rest) const {
    // Greater, not equal, because the type code takes a byte besides the data.
    return rest.Size() > fbx::ElementSize(kType) && Bytes()[rest.begin] == kType;
}

template <class Number>
Number BinaryDecoder::TakeNumber(ByteRange& rest) const {
    // StartsWith must have held for this type; nothing is checked again here.
    const auto number = Load<Number>(rest.begin + 1);
    rest.begin += 1 + sizeof number;
    return number;
}

// The part of the list that `count` sound values fill.
std::optional<ByteRange> BinaryDecoder::IndexBinary(ByteRange values, std::uint32_t count) const {
    // Bytes after the last counted value are left out of the result, so CountValues won't take
    // them for more values. A count larger than the data can hold fails as soon as the bytes run
    // out.
    ByteRange rest = values;
    while (count > 0) {
        const ByteRange value = TakeValue(rest);
        if (value.IsEmpty()) return std::nullopt;
        --count;

        // Before version 7 nearly all of a file is long runs of numbers of one type.
        const char type = PeekType(value);
        if (type != fbx::kDouble && type != fbx::kInt) continue;
        // Values of these two types have a fixed size, so comparing the type code is enough to
        // step over one. When the type changes or the bytes run short, the outer loop judges the
        // next value in full.
        for (; count > 0 && rest.Size() >= value.Size() && Bytes()[rest.begin] == type; --count)
            rest.begin += value.Size();
    }
    return ByteRange{values.begin, rest.begin};
}

// Returns the offset just past the null record that closes the level. There is no result when the
// level ends without one or a record is unsound, but the fields found before that stay in
// `fields`.
std::optional<std::uint32_t> BinaryDecoder::Parse(ByteRange level,
                                                  HookVector<KFbxFieldValues>& fields) const {
    while (level.Size() >= fbx::kRecordHeaderSize) {
        const RecordHeader header = RecordHeader::Load(Bytes() + level.begin, order_);
        const std::uint32_t name_begin = level.begin + fbx::kRecordHeaderSize;
        if (header.IsNull()) return name_begin;

        // Records hold offsets in the file, ranges hold offsets in the buffer: with the buffer at
        // 1000, an end offset of 1300 becomes 300. The type is signed and wide, so an offset from
        // before the buffer turns negative and fails the next check.
        const std::int64_t end = header.end_offset - file_offset_;
        // This also makes every accepted record end after it begins, so the loop moves on, and it
        // keeps the 32-bit sums below from wrapping.
        if (end > level.end || end < std::int64_t{name_begin} + header.name_size + header.values_size) break;
        const ByteRange name{name_begin, name_begin + header.name_size};
        // Whatever lies between the values and the end of the record is the field's block.
        const ByteRange nested{name.end + header.values_size, static_cast<std::uint32_t>(end)};
        const auto values = IndexBinary({name.end, nested.begin}, header.value_count);
        if (!values) break;

        fields.push_back(
            {name, *values, nested.IsEmpty() ? ByteRange{} : nested, static_cast<int>(header.value_count)});
        level.begin = nested.end;
    }
    return std::nullopt;
}

int BinaryDecoder::CountValues(ByteRange values) const {
    int count = 0;
    while (!TakeValue(values).IsEmpty())
        ++count;
    return count;
}

// An empty range passes for a string, so that no byte beyond it is read and no numeric branch is
// taken. Code that looks for strings must test for emptiness as well.
char BinaryDecoder::PeekType(ByteRange rest) const {
    return rest.IsEmpty() ? fbx::kString : Bytes()[rest.begin];
}

char BinaryDecoder::ReadChar(ByteRange& rest) const {
    const ByteRange value = TakeValue(rest);
    return PeekType(value) == fbx::kChar ? Bytes()[value.begin + 1] : '\0';
}

// Takes the bytes as they are, whatever their type, but none from beyond the values.
template <class Integer>
Integer BinaryDecoder::ReadInteger(ByteRange& rest) const {
    // Must be measured before TakeValue moves `rest`.
    const bool fits = rest.Size() > sizeof(Integer);
    const ByteRange value = TakeValue(rest);
    if (fits) return Load<Integer>(value.begin + 1);
    // Reached when fewer bytes are left than the integer needs. A final int read as 64 bits has 5
    // bytes left, too few for 9, and is widened with its sign; a char is widened without one.
    if (PeekType(value) == fbx::kInt) return Load<std::int32_t>(value.begin + 1);
    return PeekType(value) == fbx::kChar ? Load<std::uint8_t>(value.begin + 1) : 0;
}

std::int64_t BinaryDecoder::ReadInt64(ByteRange& rest) const {
    return ReadInteger<std::int64_t>(rest);
}

void BinaryDecoder::ReadInts(ByteRange& rest, std::span<int> values) const {
    ByteRange ahead = rest;  // a copy that the stores can't alias
    for (int& value : values) {
        value =
            StartsWith<fbx::kInt>(ahead) ? TakeNumber<std::int32_t>(ahead) : ReadInteger<std::int32_t>(ahead);
    }
    rest = ahead;
}

void BinaryDecoder::ReadDoubles(ByteRange& rest, std::span<double> values) const {
    for (double& value : values) {
        if (StartsWith<fbx::kDouble>(rest)) {
            value = WithoutTiny(TakeNumber<double>(rest));
        } else {
            // The value is taken whatever its type, so the ones after it stay in step; only a
            // float converts, anything else gives 0.
            const ByteRange stored = TakeValue(rest);
            value = PeekType(stored) == fbx::kFloat ? Load<float>(stored.begin + 1) : 0.0;
        }
    }
}

// Of a text or a raw value; any other has none.
std::string_view BinaryDecoder::BytesOf(ByteRange value) const {
    if (value.IsEmpty() || (PeekType(value) != fbx::kString && PeekType(value) != fbx::kRaw)) return {};
    // Skips the type code and the length.
    return View({value.begin + 1 + kLengthSize, value.end});
}

const char* BinaryDecoder::ReadString(ByteRange& rest, std::pmr::memory_resource& texts) const {
    const ByteRange value = TakeValue(rest);
    std::string_view name = BytesOf(value);
    // An empty range also reports kString, and is caught here by its lack of bytes.
    if (PeekType(value) != fbx::kString || name.empty()) return "";

    static_assert(fbx::kClassSeparator.size() == fbx::kStoredClassSeparator.size());
    char* const text = static_cast<char*>(texts.allocate(name.size() + 1, 1));
    char* out = text;
    // Puts the part after the stored separator first, undoing ToStoredText. Both separators have
    // the same length, so the swapped text fills the allocation exactly.
    if (const std::size_t separator = name.find(fbx::kStoredClassSeparator);
        separator != std::string_view::npos) {
        out += name.copy(out, name.size(), separator + fbx::kStoredClassSeparator.size());
        out += fbx::kClassSeparator.copy(out, fbx::kClassSeparator.size());
        name = name.substr(0, separator);
    }
    out[name.copy(out, name.size())] = '\0';
    return text;
}

// The result is a view of the decoder's own buffer and must not outlive it.
std::span<const char> BinaryDecoder::ReadRaw(ByteRange& rest, ByteBuffer&) const {
    return BytesOf(TakeValue(rest));
}

std::span<const char> BinaryDecoder::ReadArray(ByteRange& rest, const KFbxFieldValues&, char type,
                                               ByteBuffer& converted) const {
    // Must be an array value that Parse has accepted, since its header is loaded unchecked. `rest`
    // moves past it even when the result is empty.
    const ByteRange value = TakeValue(rest);
    const std::uint32_t header = value.begin + 1;
    const std::size_t element_size = fbx::ElementSize(type);
    // The count is multiplied at 64 bits, so that the limit below judges the true size before
    // anything is allocated.
    const std::uint64_t size = std::uint64_t{Load<std::uint32_t>(header)} * element_size;
    const std::string_view data = View({header + std::uint32_t{fbx::kArrayHeaderSize}, value.end});
    if (size == 0 || size > limits::kMaxArrayBytes) return {};

    // One byte decides, the first, in either byte order.
    const char encoding = Bytes()[header + kLengthSize];
    const bool reversed = order_ != std::endian::native;
    if (encoding == fbx::kCompressedArray) {
        // Ten bytes of data can't yield more than 10320, so a larger claim is turned down first
        // and costs no allowance. What is charged stays charged even if the inflation then fails.
        if (size > data.size() * kMaxInflationRatio || !inflation_->Charge(static_cast<std::int64_t>(size)))
            return {};
        converted = InflateArray(data, size);
    } else if (encoding == fbx::kRawArray && data.size() == size) {
        // The bytes serve as they lie only if their order is native and their offset suits the
        // element: 8-byte elements at offset 27 are copied, at 32 they are not.
        if (!reversed && OffsetOf(data.data()) % element_size == 0) return data;
        converted = ByteBuffer(size);
        data.copy(converted.Bytes().data(), size);
    }
    if (reversed) ReverseElements(converted.Bytes(), element_size);
    return converted.Bytes();
}

}  // namespace zntkit
