// Little-endian files of one section. A field's kind is its name, and its members are its values and then its
// fields. A value's kind is a zero byte and its type code; its data lacks the length, and is not compressed.
#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "fuzz/mutation/syntax.h"
#include "toolkit/io/file/byte_order.h"
#include "toolkit/io/file/format.h"

namespace zntkit::fuzz {
namespace {

// Bounds the memory that an array's claimed count can ask for before inflation.
constexpr std::size_t kMaxInflatedBytes = 1 << 16;
// A name's length is stored in a single byte.
constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kFooterCodeSize = 16;
constexpr std::string_view kTypes = "CILFDSRbcilfd";

bool IsValue(const Piece& piece) {
    return piece.kind.size() == 2 && piece.kind[0] == '\0';
}

bool IsArray(char type) {
    return type >= 'a';
}

// An offset that is already aligned gets a whole kFooterAlignment of padding, not zero.
std::size_t FooterPadding(std::size_t offset) {
    return fbx::kFooterAlignment - offset % fbx::kFooterAlignment;
}

// Failure is a flag that stays set: reads go on with short or empty data, and the loops stop at
// the flag. Take moves offset_ by what it really got, so offset_ never passes the end of the input
// and substr can't throw.
class Parser {
public:
    explicit Parser(std::string_view bytes) : bytes_(bytes) {}

    std::optional<Piece> TakeFile() {
        Piece file{.data = Take(fbx::kBinaryHeaderSize)};
        TakeFields(file, bytes_.size(), 0);
        if (failed_) return std::nullopt;
        file.end = Take(kFooterCodeSize);
        // The padding is dropped because it depends on the offset, which mutation shifts; Print
        // works it out anew. Failures from here on are ignored, so a file with a short footer or
        // none still parses.
        Take(FooterPadding(offset_));
        file.end += bytes_.substr(offset_);
        return file;
    }

private:
    std::string Take(std::size_t size) {
        const std::string_view taken = bytes_.substr(offset_, size);
        failed_ |= taken.size() < size;
        offset_ += taken.size();
        return std::string(taken);
    }

    std::size_t TakeNumber(std::size_t size = sizeof(std::uint32_t)) {
        // The four zero bytes widen a one-byte number, so 0B reads as 11, and leave enough to load
        // when the input ends early.
        return LoadNumber<std::uint32_t>(Take(size).append(4, '\0').data(), std::endian::little);
    }

    void TakeFields(Piece& parent, std::size_t end, int depth) {
        failed_ |= depth > kMaxPieceDepth;
        while (!failed_ && offset_ < end) {
            const std::size_t field_end = TakeNumber();
            std::size_t value_count = TakeNumber();
            TakeNumber();
            Piece field{Take(TakeNumber(1))};
            if (field_end == 0) {
                // An end offset of 0 marks the record that closes a list. Keeping it in `end` lets
                // PrintFields close a list that held no fields.
                parent.end.assign(fbx::kRecordHeaderSize, '\0');
                return;
            }
            // A huge count can't run on for long: each value takes at least its type byte, so the
            // input runs out and sets failed_.
            for (; value_count > 0 && !failed_; --value_count)
                field.members.push_back(TakeValue());
            TakeFields(field, field_end, depth + 1);
            // Catches values that overran the field as well as a list closed before the field's
            // end.
            failed_ |= offset_ != field_end;
            parent.members.push_back(std::move(field));
        }
    }

    Piece TakeValue() {
        const auto type = static_cast<char>(TakeNumber(1));
        const std::size_t size = fbx::ElementSize(type);
        failed_ |= kTypes.find(type) == std::string_view::npos;
        return {{'\0', type}, IsArray(type) ? TakeElements(size) : Take(size > 0 ? size : TakeNumber())};
    }

    std::string TakeElements(std::size_t element_size) {
        // The numbers are read in file order: count, encoding, stored length. A count of 20000
        // elements of 8 bytes claims 160000 bytes and is cut to 65536.
        uLongf size = std::min(TakeNumber() * element_size, kMaxInflatedBytes);
        const bool compressed = TakeNumber() == fbx::kCompressedArray;
        const std::string stored = Take(TakeNumber());
        if (!compressed) return stored;
        std::string elements(size, '\0');
        // The result is ignored on purpose of keeping the piece: with broken or overlong data,
        // `elements` holds what was inflated, and zeros where nothing was written.
        uncompress(reinterpret_cast<Bytef*>(elements.data()), &size,
                   reinterpret_cast<const Bytef*>(stored.data()), stored.size());
        return elements;
    }

    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool failed_ = false;
};

std::string Number(std::size_t number) {
    return {StoreNumber(static_cast<std::uint32_t>(number), std::endian::little).data(),
            sizeof(std::uint32_t)};
}

void PrintValue(const Piece& value, std::string& out) {
    const char type = value.kind[1];
    const std::size_t size = fbx::ElementSize(type);
    std::string data = value.data;
    out += type;
    if (size == 0) {
        out += Number(data.size());
    } else if (IsArray(type)) {
        // Mutate can change a value's type and leave its data, so the data is fitted here: 10
        // bytes with elements of 4 become 8 bytes and a count of 2. A single number is cut or
        // filled with zeros below.
        data.resize(data.size() / size * size);
        out += Number(data.size() / size) + Number(fbx::kRawArray) + Number(data.size());
    } else {
        data.resize(size);
    }
    out += data;
}

void PrintFields(const Piece& parent, std::string& out) {
    for (const Piece& field : parent.members) {
        if (IsValue(field)) continue;
        std::string values;
        std::size_t value_count = 0;
        for (const Piece& member : field.members) {
            if (!IsValue(member)) continue;
            PrintValue(member, values);
            ++value_count;
        }
        const std::size_t start = out.size();
        // The first number holds the place of the field's end offset, unknown until the nested
        // fields are printed. The values went to their own string because their count and length
        // come before them.
        out += Number(0) + Number(value_count) + Number(values.size()) +
               static_cast<char>(field.kind.size()) + field.kind + values;
        PrintFields(field, out);
        if (value_count < field.members.size() || !field.end.empty())
            out.append(fbx::kRecordHeaderSize, '\0');
        // The offset counts from the start of the file, so `out` must hold everything printed so
        // far, header included.
        out.replace(start, sizeof(std::uint32_t), Number(out.size()));
    }
}

std::optional<Piece> Parse(std::string_view bytes) {
    return Parser(bytes).TakeFile();
}

std::string Print(const Piece& file) {
    std::string out = file.data;
    PrintFields(file, out);
    out.append(fbx::kRecordHeaderSize, '\0').append(file.end, 0, kFooterCodeSize);
    // What lies beyond the footer code is the part that TakeFile read after the padding.
    if (file.end.size() > kFooterCodeSize)
        out.append(FooterPadding(out.size()), '\0').append(file.end, kFooterCodeSize);
    return out;
}

void MutateText(std::string& text, const std::string& other, Dice& dice) {
    if (dice.OneIn(3)) {
        text = other;
        return;
    }
    if (dice.OneIn(2)) text.clear();
    MutateBytes(text);
}

void MutateNumbers(std::string& data, char type, Dice& dice) {
    const std::size_t size = fbx::ElementSize(type);
    const bool real = std::string_view("FDfd").find(type) != std::string_view::npos;
    const std::string number = real ? PickReal(size, dice) : PickInteger(size, dice);
    const std::size_t offset = size * dice.Below(data.size() / size);
    if (IsArray(type) && dice.OneIn(3)) {
        // Puts one number or none in place of a few elements, so the array can grow or shrink;
        // replace stops at the end of the data by itself.
        data.replace(offset, size * dice.Below(4), number, 0, size * dice.Below(2));
    } else {
        data.replace(offset, size, number);
    }
}

void Mutate(Piece& piece, const Piece& other, Dice& dice) {
    if (!IsValue(piece)) {
        MutateText(piece.kind, other.kind, dice);
        // PrintFields writes the length as one char, so a longer name would put the reader out of
        // step.
        piece.kind.resize(std::min(piece.kind.size(), kMaxNameLength));
    } else if (dice.OneIn(10)) {
        piece.kind[1] = dice.Pick(kTypes);
    } else if (fbx::ElementSize(piece.kind[1]) == 0 || dice.OneIn(4)) {
        MutateText(piece.data, other.data, dice);
    } else {
        MutateNumbers(piece.data, piece.kind[1], dice);
    }
}

}  // namespace

const Syntax kBinaryFbxSyntax{Parse, Print, Mutate};

}  // namespace zntkit::fuzz
