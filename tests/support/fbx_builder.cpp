/*
 * Turns a tree of fields into the bytes of an ASCII or binary FBX file, and opens such bytes as a
 * file in memory. BuildFbx picks one of two builders, which walk the tree depth first and append
 * to a single string. The binary one reserves room for sizes in front of a record and patches them
 * once the content is written. Enciphering comes last, because patches and footers work on plain
 * bytes and their offsets. WriteAndReopen starts from an empty built file, lets the caller write
 * into it, and reads a copy of the result through a second OpenedFbx.
 */
#include "tests/support/fbx_builder.h"

#include <zlib.h>

#include <charconv>

#include "toolkit/core/base64.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/file/byte_order.h"
#include "toolkit/io/file/streams/crc_file.h"
#include "toolkit/io/file/streams/twofish.h"

namespace zntkit::test {
namespace {

// The footer code is made from these numbers while the file stores the text below, so both must
// name the same moment.
constexpr KFbxCreationTime kCreationTime{2009, 4, 6, 12, 30, 59, 250};
constexpr char kCreationTimeText[] = "2009-04-06 12:30:59:250";
constexpr Twofish::Key kCipherKey{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
constexpr std::size_t kValuesPerLine = 24;

bool IsArray(const FbxValue& value) {
    // Array codes are lower case and the others upper case, as Array() relies on when it turns 'D'
    // into 'd'.
    return value.type >= 'a';
}

std::string_view CharsOf(const KFbxCode& code) {
    return {reinterpret_cast<const char*>(code.data()), code.size()};
}

Block HeaderExtension(const FbxOptions& options) {
    // An empty block makes PutFields write nothing, so the file has no header extension at all.
    if (!options.header) return {};
    FbxField field{std::string(fbx::kHeaderExtensionField),
                   Block{{"FBXHeaderVersion", 1003}, {"FBXVersion", options.version}}};
    if (options.encoding == FbxEncoding::kEnciphered) field.Add(Block{{"EncryptionType", 1}});
    return {field.Add(*options.header)};
}

class AsciiBuilder {
public:
    std::string Build(const Block& fields, const FbxOptions& options) {
        const auto [major, minor, revision] = KFbx::DecodeVersionNumber(options.version);
        out_ = "; FBX " + std::to_string(major) + '.' + std::to_string(minor) + '.' +
               std::to_string(revision) + " project file\n\n";
        PutFields(HeaderExtension(options), 0);
        PutFields(fields, 0);
        return std::move(out_);
    }

private:
    void PutFields(const Block& fields, std::size_t depth) {
        for (const FbxField& field : fields) {
            out_.append(depth, '\t').append(field.name).append(": ");
            // Starting from zero keeps a comma from appearing before the field's first value.
            values_on_line_ = 0;
            for (const FbxValue& value : field.values) {
                IsArray(value) ? PutArray(value, depth) : PutValues(value);
            }
            // Asks for has_block, not for content, so that an empty block still gets its braces.
            if (field.has_block) {
                out_ += " {\n";
                PutFields(field.block, depth + 1);
                out_.append(depth, '\t') += '}';
            }
            out_ += '\n';
        }
    }

    void PutArray(const FbxValue& array, std::size_t depth) {
        PutSeparator();
        // The count is of elements, not bytes: four ints take 16 bytes and give "*4".
        out_ += '*' + std::to_string(array.bytes->size() / fbx::ElementSize(array.type)) + " {\n";
        out_.append(depth + 1, '\t') += "a: ";
        // The array has been counted as a value of its field by now; its elements are counted
        // afresh, so the first has no comma before it.
        values_on_line_ = 0;
        PutValues(array);
        (out_ += '\n').append(depth, '\t') += '}';
    }

    // One FbxValue can hold a run of numbers, so single values and arrays share the same printers.
    // Doubles and arrays of doubles reach the default.
    void PutValues(const FbxValue& value) {
        const std::string& bytes = *value.bytes;
        switch (value.type) {
            case fbx::kString: return PutText(bytes);
            case fbx::kRaw: return PutBase64(bytes);
            case fbx::kChar:
            case fbx::kByteArray: return PutCharacters(bytes);
            case fbx::kBoolArray: return PutNumbers<std::uint8_t>(bytes);
            case fbx::kInt:
            case fbx::kIntArray: return PutNumbers<int>(bytes);
            case fbx::kInt64:
            case fbx::kInt64Array: return PutNumbers<std::int64_t>(bytes);
            case fbx::kFloat:
            case fbx::kFloatArray: return PutNumbers<float>(bytes);
            default: return PutNumbers<double>(bytes);
        }
    }

    void PutSeparator() {
        // Separators go before a value, so none trails at the end. Ahead of the 25th value the
        // count is 24, a multiple of kValuesPerLine, and the comma is followed by a line break.
        if (values_on_line_ > 0) out_ += values_on_line_ % kValuesPerLine == 0 ? ",\n" : ",";
        ++values_on_line_;
    }

    template <class Number>
    void PutNumbers(std::string_view bytes) {
        for (std::size_t offset = 0; offset < bytes.size(); offset += sizeof(Number)) {
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // number. That takes at most 24 characters for a double and 20 for a 64-bit integer.
            char text[32];
            PutSeparator();
            out_.append(text, std::to_chars(text, std::end(text),
                                            LoadNumber<Number>(&bytes[offset], std::endian::native))
                                  .ptr);
        }
    }

    void PutCharacters(std::string_view characters) {
        for (const char& character : characters) {
            // Characters in this range stand bare, such as the L of a linear key; others, such as
            // digits, are quoted. PutText adds its own separator, so only the bare branch calls
            // PutSeparator.
            if (character >= 'A' && character <= 'z') {
                PutSeparator();
                out_ += character;
            } else {
                PutText({&character, 1});
            }
        }
    }

    void PutBase64(std::string_view bytes) {
        KString text;
        KBase64Codec::EncodeToString(bytes.data(), static_cast<int>(bytes.size()), text);
        PutText(text);
    }

    void PutText(std::string_view text) {
        PutSeparator();
        out_ += '"';
        for (const char& character : text) {
            std::string_view written(&character, 1);
            // The comparison is with the original character, so an entity that was put in is not
            // escaped again.
            for (const fbx::Escape& escape : fbx::kAsciiEscapes) {
                if (escape.character == character) written = escape.entity;
            }
            out_ += written;
        }
        out_ += '"';
    }

    std::string out_;
    std::size_t values_on_line_ = 0;
};

class BinaryBuilder {
public:
    // Keeps a reference to the options, which must outlive the builder. The byte order is
    // little-endian except for kBigEndian, whatever the machine.
    explicit BinaryBuilder(const FbxOptions& options)
        : options_(options),
          order_(options.encoding == FbxEncoding::kBigEndian ? std::endian::big : std::endian::little),
          codes_(options.keys, kCreationTime) {}

    std::string Build(const Block& fields) {
        const bool enciphered = options_.encoding == FbxEncoding::kEnciphered;
        // The last byte tells the reader the byte order of the numbers that follow, starting with
        // the version.
        out_.append(fbx::kBinarySignature)
            .append({'\0', fbx::kBinaryHeaderFiller, order_ == std::endian::big});
        Put(options_.version);
        PutFields(HeaderExtension(options_));
        // The key replaces as many filler characters as it has bytes, so the block keeps its size.
        if (enciphered)
            out_ += std::string(fbx::kKeyBlockSize, 'k')
                        .replace(fbx::kKeyOffset, kCipherKey.size(), CharsOf(kCipherKey));

        // What lies before this point, including the key block, stays plain; a reader needs it to
        // decipher the rest.
        const std::size_t main_start = out_.size();
        if (options_.password) {
            PutFields({{std::string(fbx::kPasswordField),
                        KFbxPasswordScramble(*options_.password, options_.keys)}});
        }
        // A start of 0 marks the main section, whose footer then records no length. Extension
        // sections pass their real start.
        PutSection(fields, 0);
        for (const Block& section : options_.extension_sections) {
            PutSection(section, out_.size());
        }
        // Has to follow the last section: patching a size in enciphered bytes would destroy them.
        if (enciphered) EncipherFrom(main_start);
        return std::move(out_);
    }

private:
    template <class Number>
    void Put(Number number) {
        out_.append(StoreNumber(number, order_).data(), sizeof number);
    }

    void PutSize(std::size_t size) { Put(static_cast<std::uint32_t>(size)); }

    void PatchSize(std::size_t offset, std::size_t size) {
        // Replaces four bytes by four, so offsets taken earlier stay valid.
        out_.replace(offset, 4, StoreNumber(static_cast<std::uint32_t>(size), order_).data(), 4);
    }

    void PutSection(const Block& fields, std::size_t start) {
        // An enciphered file gets a footer whatever the option says.
        const bool footer = options_.footer || options_.encoding == FbxEncoding::kEnciphered;
        if (footer) {
            PutFields({{std::string(fbx::kFileIdField), Raw(CharsOf(codes_.GetFileId()))},
                       {std::string(fbx::kCreationTimeField), kCreationTimeText}});
        }
        PutFields(fields);
        // A record header of zeros ends a list of fields.
        out_.append(fbx::kRecordHeaderSize, '\0');
        if (!footer) return;

        out_ += CharsOf(codes_.GetFooterCode(codes_.GetFileId()));
        // Adds at least one byte: a size that is already a multiple of the alignment gets a whole
        // further unit.
        out_.append(fbx::kFooterAlignment - out_.size() % fbx::kFooterAlignment, '\0');
        // The length runs from the section's start up to this field, without the field itself.
        PutSize(start == 0 ? 0 : out_.size() - start);
        Put(options_.version);
        // The size and version just written take up 8 bytes of this block.
        out_.append(fbx::kSectionBlockSize - 8, '\0') += fbx::kFooterMagic;
    }

    void PutFields(const Block& fields) {
        for (const FbxField& field : fields) {
            // The header holds the end offset at 0, the number of values at 4, their length in
            // bytes at 8, and in its last byte the length of the name, which therefore must not
            // exceed 255.
            const std::size_t start = out_.size();
            out_.append(fbx::kRecordHeaderSize - 1, '\0').append(1, static_cast<char>(field.name.size())) +=
                field.name;
            const std::size_t values_start = out_.size();
            std::size_t count = 0;
            for (const FbxValue& value : field.values) {
                count += PutValues(value);
            }
            PatchSize(start + 4, count);
            // Measured before the nested block is written, since the length covers the values
            // alone.
            PatchSize(start + 8, out_.size() - values_start);
            if (field.has_block) {
                PutFields(field.block);
                out_.append(fbx::kRecordHeaderSize, '\0');
            }
            // An absolute position in the file, behind the nested block and its closing zeros, so
            // a reader can skip the whole record.
            PatchSize(start, out_.size());
        }
    }

    // Answers how many.
    std::size_t PutValues(const FbxValue& value) {
        const std::size_t size = fbx::ElementSize(value.type);
        // Strings and raw bytes have no element size; they are stored with a length instead.
        if (size == 0) {
            PutText(value);
            return 1;
        }
        // Works on a copy, because trees share the original bytes.
        std::string elements = *value.bytes;
        for (std::size_t offset = 0; order_ != std::endian::native && offset < elements.size();
             offset += size) {
            // Reverses one element at a time: the int 1, held as 01 00 00 00, becomes 00 00 00 01.
            std::reverse(&elements[offset], &elements[offset] + size);
        }
        if (IsArray(value)) {
            PutArray(value.type, std::move(elements));
            return 1;
        }
        // A run becomes separate values with a type code each: three doubles are 24 bytes, so the
        // answer is 3, where an array counts as 1.
        for (std::size_t offset = 0; offset < elements.size(); offset += size) {
            (out_ += value.type).append(elements, offset, size);
        }
        return elements.size() / size;
    }

    void PutText(const FbxValue& value) {
        std::string text = *value.bytes;
        if (const std::size_t at = text.find(fbx::kClassSeparator);
            value.type == fbx::kString && at != std::string::npos) {
            // Binary files store the name ahead of its class: "Model::Cube" becomes "Cube", the
            // stored separator, then "Model". The right side is complete before text is
            // overwritten, so the class is still there to append.
            text = text.substr(at + fbx::kClassSeparator.size())
                       .append(fbx::kStoredClassSeparator)
                       .append(text, 0, at);
        }
        out_ += value.type;
        PutSize(text.size());
        out_ += text;
    }

    void PutArray(char type, std::string elements) {
        const bool compressed = options_.encoding == FbxEncoding::kCompressed;
        out_ += type;
        PutSize(elements.size() / fbx::ElementSize(type));
        out_.append({compressed ? fbx::kCompressedArray : fbx::kRawArray, 0, 0, 0});
        if (compressed) {
            // compressBound gives the room for the worst case; compress2 then sets size to what it
            // used, and the rest is cut off.
            uLongf size = compressBound(static_cast<uLong>(elements.size()));
            std::string deflated(size, '\0');
            compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                      reinterpret_cast<const Bytef*>(elements.data()), static_cast<uLong>(elements.size()),
                      Z_BEST_SPEED);
            elements = deflated.substr(0, size);
        }
        // The stored length is taken after compression, while the element count above describes
        // the data before it.
        PutSize(elements.size());
        out_ += elements;
    }

    void EncipherFrom(std::size_t start) {
        const Twofish cipher(kCipherKey);
        for (std::size_t block = start; block < out_.size(); block += Twofish::kBlockSize) {
            // Fills a partial last block with zeros: with 16-byte blocks, 40 bytes grow to 48. It
            // has to precede taking the block's address, because growing can move the string.
            out_.resize(std::max(out_.size(), block + Twofish::kBlockSize));
            cipher.Encipher(&out_[block]);
        }
        // The checksum covers the whole file, plain header and enciphered blocks alike, and is
        // big-endian whatever the file's own order.
        out_.append(StoreNumber(~UpdateCrc(kInitialCrc, out_), std::endian::big).data(), 4);
    }

    const FbxOptions& options_;
    std::endian order_;
    KFbxFooterCode codes_;
    std::string out_;
};

}  // namespace

FbxValue::FbxValue(char type_code, const void* data, std::size_t size)
    : type(type_code),
      bytes(std::make_shared<const std::string>(std::string_view(static_cast<const char*>(data), size))) {}

FbxField& FbxField::Add(FbxValue value) {
    values.push_back(std::move(value));
    return *this;
}

FbxField& FbxField::Add(Block fields) {
    has_block = true;
    block.insert(block.end(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
    return *this;
}

const char* NameOf(FbxEncoding encoding) {
    // Indexed by the enumerator's value, so the order must match FbxEncoding.
    constexpr const char* kNames[] = {"Ascii", "Binary", "BigEndian", "Compressed", "Enciphered"};
    return kNames[static_cast<int>(encoding)];
}

std::string BuildFbx(const Block& fields, const FbxOptions& options) {
    if (options.encoding == FbxEncoding::kAscii) return AsciiBuilder().Build(fields, options);
    return BinaryBuilder(options).Build(fields);
}

OpenedFbx::OpenedFbx(std::string_view bytes, const KFbxOpenOptions& options) {
    stream_.OpenMemory(nullptr, 0, true);
    stream_.Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end, and opening has to read from the start.
    stream_.SetPosition(0);
    SetFbx7Enabled(true);
    opened_ = ProjectOpenStream(stream_, options);
}

OpenedFbx::~OpenedFbx() {
    // The project is closed while its stream still has its buffer, which is freed afterwards.
    ProjectClose();
    KFreeHook(stream_.GetMemoryFileInfo().data());
}

std::string OpenedFbx::Bytes() const {
    const std::span<std::byte> bytes = stream_.GetMemoryFileInfo();
    // A copy, which stays valid when the file is written to or destroyed.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::unique_ptr<OpenedFbx> WriteAndReopen(const FbxOptions& options,
                                          const std::function<void(KFbx&)>& write) {
    OpenedFbx written(BuildFbx({}, options), {.open_main_section = false});
    written.Stream().Seek(KSeekOrigin::kEnd, 0);
    const bool in_extension = written.ProjectCreateExtensionSection();
    write(written);
    // The section must be finished before Bytes() takes its copy below.
    written.ProjectCloseSection();

    auto reopened = std::make_unique<OpenedFbx>(written.Bytes(), KFbxOpenOptions{.open_main_section = false});
    // Extension sections are numbered from the end of the file, so the one just appended is number
    // 1; 0 is the main section.
    reopened->ProjectOpenSection(in_extension ? 1 : 0);
    return reopened;
}

}  // namespace zntkit::test
