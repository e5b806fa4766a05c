/*
 * Decodes ascii FBX text: it splits a level into fields and turns their values into characters,
 * numbers, strings, raw bytes and arrays. The constructor pairs the braces of the whole text once,
 * and Parse and NextToken then use that list to jump over nested blocks. Parse only records ranges
 * of the text; a value is converted when it is read. A read takes the value at the start of `rest`
 * and moves `rest` past it, so the values of a field come out in order and callers keep the
 * position. The decoder's own state doesn't change after construction.
 */
#include "toolkit/io/file/fields/ascii_decoder.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "toolkit/core/base64.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"
#include "toolkit/io/file/fields/ascii_syntax.h"
#include "toolkit/io/file/format.h"

namespace zntkit {
namespace {

using namespace ascii_syntax;

constexpr char kArrayMark = '*';

// `text` must not be empty.
char TakeUnescaped(std::string_view& text) {
    // An "&" that begins no known entity is an ordinary character. What an entity yields is not
    // scanned again, so the output can't form a second entity.
    if (text.front() == '&') {
        for (const auto& [character, entity] : fbx::kAsciiEscapes) {
            if (!text.starts_with(entity)) continue;
            text.remove_prefix(entity.size());
            return character;
        }
    }
    const char character = text.front();
    text.remove_prefix(1);
    return character;
}

template <class Number>
Number LeadingNumber(std::string_view text) {
    // Integers are parsed at 64 bits first, so that a number too large for int reaches the
    // narrowing cast as itself.
    if constexpr (std::is_same_v<Number, double>) {
        return LeadingDouble(text);
    } else {
        return SaturatingCast<Number>(LeadingInt64(text));
    }
}

template <class Element>
std::span<Element> ElementsOf(std::span<char> bytes) {
    // The bytes must be aligned for Element. A remainder shorter than one element is left out.
    return {reinterpret_cast<Element*>(bytes.data()), bytes.size() / sizeof(Element)};
}

}  // namespace

AsciiDecoder::AsciiDecoder(ByteBuffer text) : FieldDecoder(std::move(text)) {
    PairBraces();
}

// Moves at least one character on in either case, which the scanning loops rely on to end.
const char* AsciiDecoder::SkipSemicolon(const char* semicolon, const char* end) const {
    const char* const comment_end = ScanComment(Bytes(), semicolon, end);
    return comment_end ? comment_end : semicolon + 1;
}

// Quotes and comments are passed over whole, so a brace inside them pairs with nothing. For
// "A:{B:{}}" the list becomes {3, 7}, {6, 6}: the outer block first, although it closes last.
void AsciiDecoder::PairBraces() {
    const char* const end = Bytes() + Whole().end;
    HookVector<std::size_t> open_blocks;
    for (const char* place = Bytes(); (place = FindAnyOf<'"', ';', '{', '}'>(place, end)) != end;) {
        if (*place == '"') {
            place = ScanQuote(place, end).end;
        } else if (*place == ';') {
            place = SkipSemicolon(place, end);
        } else if (*place == '{') {
            // A block is listed when it opens, which keeps the list sorted by begin for the search
            // in BlockAt. Its end is the end of the text until a closing brace sets it. The stack
            // holds indexes, because growing the list may move its elements.
            open_blocks.push_back(blocks_.size());
            blocks_.push_back({OffsetOf(++place), Whole().end});
        } else if (open_blocks.empty()) {
            // Parse, too, ends a level at a closing brace that has no partner there.
            return;
        } else {
            blocks_[open_blocks.back()].end = OffsetOf(place++);
            open_blocks.pop_back();
        }
    }
}

// A binary search by the offset just past the brace. A brace that PairBraces didn't list gets an
// empty block.
ByteRange AsciiDecoder::BlockAt(const char* brace) const {
    const std::uint32_t begin = OffsetOf(brace + 1);
    const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [&](ByteRange other) { return other.begin < begin; });
    return block != blocks_.end() && block->begin == begin ? *block : ByteRange{begin, begin};
}

// Past the closing brace, if there is one.
const char* AsciiDecoder::After(ByteRange block, const char* end) const {
    // A block that reaches `end` or beyond has no closing brace before it; giving `end` keeps the
    // caller inside its level.
    return block.end < OffsetOf(end) ? Bytes() + block.end + 1 : end;
}

// A name reaches back from its colon over blanks, but not over a delimiter or `floor`. `quoted` is the quoted
// text that ends at `floor`, if one does.
std::optional<AsciiDecoder::Name> AsciiDecoder::NameBefore(const char* colon, const char* floor,
                                                           const std::optional<Name>& quoted) {
    // In "1, 2", a line end and "  Size:", the walk back stops at the line end, and dropping the
    // blanks leaves "Size". Blanks between the word and the colon stay in the name.
    const char* start = colon;
    while (start != floor && !IsAnyOf<'\n', '\r', ',', '@'>(start[-1]))
        --start;
    const char* const word = std::find_if_not(start, colon, IsBlank);
    // The quoted text is the name when only blanks, or nothing, lie between it and the colon, or
    // when other text is joined to it directly. In `"a" b:` a blank parts the two, so the name is
    // "b".
    if (quoted && start == floor && (word == start || word == colon)) return quoted;
    if (word == colon) return std::nullopt;
    return Name{word, {word, colon}};
}

// A field's values run from its colon to the start of the next name, so a field can be finished
// only when that name or the end of the level is found. In "A: 1, 2", a line end and "B: 3", the
// values of A are [2, 8) and those of B [10, 12). The result is the offset of the closing brace,
// or the end of the level.
std::optional<std::uint32_t> AsciiDecoder::Parse(ByteRange level, HookVector<KFbxFieldValues>& fields) const {
    // Whatever precedes the first name belongs to a field without one.
    KFbxFieldValues field{.name = {}, .values = level, .block = {}};
    bool named = false;
    const auto finish_field = [&](const char* at) {
        field.values.end = OffsetOf(at);
        // A field without a name is kept only if it has a block or at least one value; otherwise
        // the blanks before the first name would count as a field. NextToken moves its argument,
        // hence the copy.
        if (ByteRange rest = field.values; named || field.HasBlock() || NextToken(rest))
            fields.push_back(field);
    };

    const char* const end = Bytes() + level.end;
    const char* place = Bytes() + level.begin;
    std::optional<Name> quoted;
    for (;;) {
        const char* const mark = FindAnyOf<':', '"', ';', '{', '}'>(place, end);
        if (mark == end || *mark == '}') {
            finish_field(mark);
            return OffsetOf(mark);
        }
        if (*mark == '"') {
            const Quote quote = ScanQuote(mark, end);
            // Remembered in case a colon follows. The `continue` skips the reset at the end of the
            // loop; any mark other than a quote forgets the text again.
            quoted = Name{mark, quote.text};
            place = quote.end;
            continue;
        }
        if (*mark == '{') {
            // When a field has several blocks, the last one counts.
            field.block = BlockAt(mark);
            place = After(field.block, end);
        } else if (*mark == ';') {
            place = SkipSemicolon(mark, end);
        } else {
            // A colon with no name before it is passed over, and the current field goes on.
            if (const auto name = NameBefore(mark, place, quoted)) {
                finish_field(name->start);
                const std::uint32_t name_begin = OffsetOf(name->text.data());
                field = {.name = {name_begin, name_begin + static_cast<std::uint32_t>(name->text.size())},
                         .values = {OffsetOf(mark + 1), level.end},
                         .block = {}};
                named = true;
            }
            place = mark + 1;
        }
        quoted.reset();
    }
}

// A token with quotes in it is the text of its last pair.
std::optional<std::string_view> AsciiDecoder::NextToken(ByteRange& rest) const {
    // Skips separators, blocks, comments and stray delimiters, then takes everything up to the
    // next character that ends a value. From " 12, 7" it returns "12" and leaves `rest` at the
    // comma. The token is a view of the text, with its escapes still in it.
    const char* const end = Bytes() + rest.end;
    const char* place = Bytes() + rest.begin;
    while (place != end) {
        if (*place == '{') {
            place = After(BlockAt(place), end);
        } else if (EndsValue(*place)) {
            ++place;
        } else if (const char* comment_end = *place == ';' ? ScanComment(Bytes(), place, end) : nullptr) {
            place = comment_end;
        } else {
            break;
        }
    }
    const char* const start = place;
    // Stays empty when no value is left. An empty pair of quotes gives a token of length zero
    // instead, which still counts as a value.
    std::optional<std::string_view> token;
    while (place != end && !EndsValue(*place)) {
        if (*place == '"') {
            const Quote quote = ScanQuote(place, end);
            token = quote.text;
            place = quote.end;
        } else {
            ++place;
        }
    }
    rest.begin = OffsetOf(place);
    if (!token && place != start) token.emplace(start, place);
    return token;
}

// The run before the first special mark is counted by the fast search, and the remainder token by
// token.
int AsciiDecoder::CountValues(ByteRange values) const {
    const char* const begin = Bytes() + values.begin;
    const char* plain_end = FindAnyOf<':', '"', ';', '{', '}'>(begin, Bytes() + values.end);
    // Steps back to the last separator, so that a value cut by the mark is left to NextToken and
    // counted once. "1, 2" has no mark: the fast count takes "1, ", NextToken takes "2", and the
    // sum is 2.
    while (plain_end != begin && !IsSeparator(plain_end[-1]))
        --plain_end;
    int count = CountPlainValues(begin, plain_end);
    values.begin = OffsetOf(plain_end);
    while (NextToken(values))
        ++count;
    return count;
}

// Text carries no type codes, so whatever isn't an array is reported as a string, even a number or
// a missing value. `rest` is a copy, so nothing is consumed.
char AsciiDecoder::PeekType(ByteRange rest) const {
    return NextToken(rest).value_or("").starts_with(kArrayMark) ? fbx::kAsciiArray : fbx::kString;
}

// Consumes the whole token but returns only its first character: "Yes" gives 'Y'.
char AsciiDecoder::ReadChar(ByteRange& rest) const {
    std::string_view token = NextToken(rest).value_or("");
    return token.empty() ? '\0' : TakeUnescaped(token);
}

// Nearly every number is plain, and is converted where it stands without being delimited first.
template <class Number>
Number AsciiDecoder::ReadNumber(ByteRange& rest) const {
    const char* const end = Bytes() + rest.end;
    const char* start = Bytes() + rest.begin;
    while (start != end && IsSeparator(*start))
        ++start;
    Number number{};
    const auto [stop, error] = std::from_chars(start, end, number);
    // The fast path holds only if the number ends at a separator or at the end. Reading an int
    // from "1.5" stops at the dot, and a quoted number fails at once; both go to NextToken, which
    // starts afresh because `rest` hasn't moved yet.
    if (error != std::errc{} || (stop != end && !IsSeparator(*stop)))
        return LeadingNumber<Number>(NextToken(rest).value_or(""));
    rest.begin = OffsetOf(stop);
    return number;
}

std::int64_t AsciiDecoder::ReadInt64(ByteRange& rest) const {
    return ReadNumber<std::int64_t>(rest);
}

void AsciiDecoder::ReadInts(ByteRange& rest, std::span<int> values) const {
    for (int& value : values) {
        value = ReadNumber<int>(rest);
    }
}

void AsciiDecoder::ReadDoubles(ByteRange& rest, std::span<double> values) const {
    for (double& value : values) {
        value = WithoutTiny(ReadNumber<double>(rest));
    }
}

// Each step writes one character and takes at least one, so the token's size plus the terminator
// is enough. The memory belongs to `texts`; an empty value allocates nothing.
const char* AsciiDecoder::ReadString(ByteRange& rest, std::pmr::memory_resource& texts) const {
    std::string_view token = NextToken(rest).value_or("");
    if (token.empty()) return "";
    char* const text = static_cast<char*>(texts.allocate(token.size() + 1, 1));
    char* out = text;
    while (!token.empty())
        *out++ = TakeUnescaped(token);
    *out = '\0';
    return text;
}

std::span<const char> AsciiDecoder::ReadRaw(ByteRange& rest, ByteBuffer& converted) const {
    const std::string_view token = NextToken(rest).value_or("");
    // Checked before the size is narrowed to int for the codec.
    if (token.empty() || token.size() > limits::kMaxStringLength) return {};
    const int length = static_cast<int>(token.size());
    // Base64 text is longer than what it encodes, so a buffer of the token's size suffices. A
    // negative result from the codec leaves it empty.
    converted = ByteBuffer(token.size());
    converted.Shorten(
        std::max(KBase64Codec::Decode(token.data(), length, converted.Bytes().data(), length), 0));
    return converted.Bytes();
}

void AsciiDecoder::ReadElements(ByteRange& rest, char type, std::span<char> elements) const {
    const auto fill = [](auto span, auto read) { std::generate(span.begin(), span.end(), read); };
    switch (type) {
        case fbx::kDoubleArray: return ReadDoubles(rest, ElementsOf<double>(elements));
        case fbx::kIntArray: return ReadInts(rest, ElementsOf<int>(elements));
        case fbx::kFloatArray:
            return fill(ElementsOf<float>(elements), [&] { return NarrowToFloat(ReadNumber<double>(rest)); });
        // Stored as 0 or 1: a 2 in the text becomes 1.
        case fbx::kBoolArray: return fill(elements, [&] { return ReadNumber<int>(rest) != 0; });
        default: return fill(elements, [&] { return ReadChar(rest); });
    }
}

std::span<const char> AsciiDecoder::ReadArray(ByteRange& rest, const KFbxFieldValues& field, char type,
                                              ByteBuffer& converted) const {
    // The token must exist and begin with the array mark, as PeekType reports. In "*3 { a: 1,2,3
    // }" the mark is dropped, 3 is the count, and the numbers come from the field's block.
    const int count = LeadingInt(NextToken(rest)->substr(1));
    if (count < 1 || count * fbx::ElementSize(type) > limits::kMaxArrayBytes) return {};
    HookVector<KFbxFieldValues> content;
    Parse(field.block, content);
    // The block must hold exactly one field with exactly the announced number of values; otherwise
    // the array is empty rather than cut or padded.
    if (content.size() != 1 || CountValues(content[0].values) != count) return {};
    converted = ByteBuffer(count * fbx::ElementSize(type));
    ReadElements(content[0].values, type, converted.Bytes());
    return converted.Bytes();
}

}  // namespace zntkit
