#include "toolkit/core/xml_guard.h"

#include <algorithm>
#include <array>

#include "toolkit/core/ascii.h"
#include "toolkit/core/limits.h"

namespace zntkit {
namespace {

constexpr std::string_view kDeclarationStart = "<?xml";
constexpr std::string_view kDeclarationEnd = "?>";
constexpr std::string_view kCommentStart = "--";
constexpr std::string_view kCharacterDataStart = "[CDATA[";
// An attribute that declares a namespace is named this, or this, a colon and its prefix.
constexpr std::string_view kNamespaceAttribute = "xmlns";
constexpr int kNoDeclaration = -1;
constexpr int kDefaultDeclaration = static_cast<int>(kNamespaceAttribute.size());
constexpr int kPrefixedDeclaration = kDefaultDeclaration + 1;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianBom = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianBom = "\xFE\xFF";
// A declaration in UTF-16 without a byte order mark.
constexpr std::string_view kUtf16LittleEndianStart("<\0?\0", 4);
constexpr std::string_view kUtf16BigEndianStart("\0<\0?", 4);
constexpr char32_t kByteOrderMark = 0xFEFF;

// The first four bytes by which libxml2 recognises UCS-4 and EBCDIC, which it would read through a converter
// even in a document that it is told to take as UTF-8.
constexpr std::array<std::string_view, 5> kConvertedSignatures = {
    std::string_view("\0\0\0<", 4), std::string_view("<\0\0\0", 4),          std::string_view("\0\0<\0", 4),
    std::string_view("\0<\0\0", 4), std::string_view("\x4C\x6F\xA7\x94", 4),
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsQuote(char32_t c) {
    return c == '"' || c == '\'';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A digit, a point and any further digits, as libxml2 reads a version.
bool IsVersion(std::string_view value) {
    return value.size() >= 2 && IsDigit(value[0]) && value[1] == '.' &&
           std::all_of(value.begin() + 2, value.end(), IsDigit);
}

bool IsEncodingName(std::string_view value) {
    return !value.empty() && IsLetter(value[0]) && std::all_of(value.begin(), value.end(), [](char c) {
        return IsLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-';
    });
}

bool IsStandalone(std::string_view value) {
    return value == "yes" || value == "no";
}

// Reads the XML declaration from its start, by the rules of libxml2 but stricter: whatever it would find
// fault with is refused here, not read past.
class DeclarationReader {
public:
    explicit DeclarationReader(std::string_view text) : rest_(text) {}

    bool SkipSpaces() {
        const std::size_t before = rest_.size();
        while (!rest_.empty() && IsSpace(rest_.front()))
            rest_.remove_prefix(1);
        return rest_.size() < before;
    }

    bool Take(std::string_view word) {
        if (!rest_.starts_with(word)) return false;
        rest_.remove_prefix(word.size());
        return true;
    }

    bool Follows(std::string_view word) const { return rest_.starts_with(word); }

    // `name = "value"`, in either quotes, whose value `fits`; nothing otherwise.
    std::optional<std::string_view> Pseudoattribute(std::string_view name, bool (*fits)(std::string_view)) {
        if (!Take(name)) return std::nullopt;
        SkipSpaces();
        if (!Take("=")) return std::nullopt;
        SkipSpaces();
        if (rest_.empty() || !IsQuote(rest_.front())) return std::nullopt;
        const std::size_t end = rest_.find(rest_.front(), 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view value = rest_.substr(1, end - 1);
        rest_.remove_prefix(end + 1);
        if (!fits(value)) return std::nullopt;
        return value;
    }

private:
    std::string_view rest_;
};

// What the declaration at the start of `text` names as the encoding: empty when it names none or there is
// no declaration, nothing when it is to be refused. `text` holds the document's first characters up to the
// first that isn't ASCII; a declaration that doesn't end within them can't be judged.
std::optional<std::string_view> DeclaredEncoding(std::string_view text) {
    DeclarationReader declaration{text};
    if (!declaration.Take(kDeclarationStart) || !declaration.SkipSpaces()) return std::string_view();
    if (!declaration.Pseudoattribute("version", IsVersion)) return std::nullopt;
    const bool spaced = declaration.SkipSpaces();
    if (declaration.Take(kDeclarationEnd)) return std::string_view();
    if (!spaced) return std::nullopt;
    std::string_view encoding;
    if (declaration.Follows("encoding")) {
        const auto name = declaration.Pseudoattribute("encoding", IsEncodingName);
        if (!name) return std::nullopt;
        encoding = *name;
        // libxml2 asks for no space before the standalone declaration after the name of an encoding that it
        // decodes without a converter.
        declaration.SkipSpaces();
    }
    if (declaration.Follows("standalone")) {
        if (!declaration.Pseudoattribute("standalone", IsStandalone)) return std::nullopt;
        declaration.SkipSpaces();
    }
    if (!declaration.Take(kDeclarationEnd)) return std::nullopt;
    return encoding;
}

// How far a name matches that of a namespace declaration once `c` follows the `matched` characters of it.
int MatchDeclaration(int matched, char32_t c) {
    if (matched == kNoDeclaration || matched == kPrefixedDeclaration) return matched;
    if (matched == kDefaultDeclaration) return c == ':' ? kPrefixedDeclaration : kNoDeclaration;
    return c == static_cast<unsigned char>(kNamespaceAttribute[matched]) ? matched + 1 : kNoDeclaration;
}

}  // namespace

namespace {

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

char* AppendUtf8(char32_t c, char* out) {
    const auto put = [&](char32_t byte) { *out++ = static_cast<char>(byte); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6);
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12);
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18);
        put(0x80 | (c >> 12 & 0x3F));
        put(0x80 | (c >> 6 & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

// The encoding in which the document is read, or nothing when its declaration names one that the guard
// doesn't decode or that the bytes belie. `shown` is what the first bytes show, UTF-16 by a byte order mark
// or by the declaration's first characters and UTF-8 otherwise, and `marked` is whether that was a byte order
// mark. Bytes without a mark may be in any encoding that keeps ASCII as it is.
std::optional<XmlGuard::Encoding> XmlGuard::ChooseEncoding(Encoding shown, bool marked,
                                                           std::string_view declared) {
    const bool in_utf16 = shown == Encoding::kUtf16LittleEndian || shown == Encoding::kUtf16BigEndian;
    if (declared.empty()) return shown;
    struct NamedEncoding {
        std::string_view name;
        std::optional<Encoding> encoding;  // nothing: UTF-16 in the order that the bytes show
    };
    // Every registered name and alias of the encodings that the guard decodes, and the few others that
    // documents write. Those that hold a colon can't be declared. Names are compared regardless of case.
    static constexpr NamedEncoding kNames[] = {
        {"UTF-8", Encoding::kUtf8},
        {"UTF8", Encoding::kUtf8},
        {"csUTF8", Encoding::kUtf8},
        {"UTF-16", std::nullopt},
        {"UTF16", std::nullopt},
        {"csUTF16", std::nullopt},
        {"UTF-16LE", Encoding::kUtf16LittleEndian},
        {"csUTF16LE", Encoding::kUtf16LittleEndian},
        {"UTF-16BE", Encoding::kUtf16BigEndian},
        {"csUTF16BE", Encoding::kUtf16BigEndian},
        {"ISO-8859-1", Encoding::kIso8859_1},
        {"ISO_8859-1", Encoding::kIso8859_1},
        {"ISO8859-1", Encoding::kIso8859_1},
        {"ISO-IR-100", Encoding::kIso8859_1},
        {"ISO-Latin-1", Encoding::kIso8859_1},
        {"latin1", Encoding::kIso8859_1},
        {"l1", Encoding::kIso8859_1},
        {"IBM819", Encoding::kIso8859_1},
        {"CP819", Encoding::kIso8859_1},
        {"csISOLatin1", Encoding::kIso8859_1},
        {"US-ASCII", Encoding::kAscii},
        {"ASCII", Encoding::kAscii},
        {"ANSI_X3.4-1968", Encoding::kAscii},
        {"ANSI_X3.4-1986", Encoding::kAscii},
        {"ISO-IR-6", Encoding::kAscii},
        {"ISO646-US", Encoding::kAscii},
        {"us", Encoding::kAscii},
        {"IBM367", Encoding::kAscii},
        {"cp367", Encoding::kAscii},
        {"csASCII", Encoding::kAscii},
    };
    const auto* named = std::ranges::find_if(
        kNames, [&](const NamedEncoding& known) { return ascii::EqualsNoCase(declared, known.name); });
    if (named == std::end(kNames)) return std::nullopt;
    if (!named->encoding) return in_utf16 ? std::optional(shown) : std::nullopt;
    if (named->encoding == shown) return shown;
    const bool names_utf16 =
        named->encoding == Encoding::kUtf16LittleEndian || named->encoding == Encoding::kUtf16BigEndian;
    if (in_utf16 || marked || names_utf16) return std::nullopt;
    return named->encoding;
}

std::optional<std::size_t> XmlGuard::AdmitHead(std::string_view head, std::span<char> text) {
    const std::string_view start = head.substr(0, 4);
    if (std::ranges::find(kConvertedSignatures, start) != kConvertedSignatures.end()) return Refuse();
    Encoding shown = Encoding::kUtf8;
    std::string_view bom = kUtf8Bom;
    if (head.starts_with(kUtf16LittleEndianBom) || start == kUtf16LittleEndianStart) {
        shown = Encoding::kUtf16LittleEndian;
        bom = kUtf16LittleEndianBom;
    } else if (head.starts_with(kUtf16BigEndianBom) || start == kUtf16BigEndianStart) {
        shown = Encoding::kUtf16BigEndian;
        bom = kUtf16BigEndianBom;
    }
    const bool marked = head.starts_with(bom);
    const std::string_view body = marked ? head.substr(bom.size()) : head;

    // The leading ASCII characters, which hold the declaration when there is one.
    std::array<char, kHeadBytes> leading;
    std::size_t length = 0;
    const std::size_t unit_size = shown == Encoding::kUtf8 ? 1 : 2;
    for (std::string_view rest = body; rest.size() >= unit_size && length < leading.size();
         rest.remove_prefix(unit_size)) {
        const auto first = static_cast<unsigned char>(rest[0]);
        const auto second = unit_size == 2 ? static_cast<unsigned char>(rest[1]) : 0;
        const unsigned unit =
            shown == Encoding::kUtf16BigEndian ? (first << 8 | second) : (second << 8 | first);
        if (unit == 0 || unit >= 0x80) break;
        leading[length++] = static_cast<char>(unit);
    }
    const std::optional<std::string_view> declared = DeclaredEncoding({leading.data(), length});
    const std::optional<Encoding> encoding =
        declared ? ChooseEncoding(shown, marked, *declared) : std::nullopt;
    if (!encoding) return Refuse();
    encoding_ = *encoding;
    // libxml2 skips the byte order mark of UTF-8 itself, which passes on as it is.
    return Admit(encoding_ == Encoding::kUtf8 ? head : body, text);
}

std::optional<std::size_t> XmlGuard::Admit(std::string_view bytes, std::span<char> text) {
    if (refused_ || text.size() < MaxDecodedSize(bytes.size())) return Refuse();
    if (ended_) return 0;
    const std::optional<std::size_t> length = Decode(bytes, text.data());
    if (length) Check({text.data(), *length});
    if (refused_) return std::nullopt;
    return length;
}

std::nullopt_t XmlGuard::Refuse() {
    refused_ = true;
    return std::nullopt;
}

// libxml2 takes U+0000 for the end of the document, and ends it silently where its decoder finds a unit that
// it can't decode; so does the guard, and libxml2 gets nothing after.
std::optional<std::size_t> XmlGuard::Decode(std::string_view bytes, char* text) {
    char* out = text;
    switch (encoding_) {
        case Encoding::kUtf8:
            // As it is: its markup lies in the same bytes whether libxml2 finds all of it valid or not.
            if (const std::size_t end = bytes.find('\0'); end != std::string_view::npos) {
                bytes = bytes.substr(0, end + 1);
                ended_ = true;
            }
            return bytes.copy(text, bytes.size());
        case Encoding::kIso8859_1:
        case Encoding::kAscii:
            for (const char byte : bytes) {
                const auto c = static_cast<unsigned char>(byte);
                ended_ = c == 0 || (c >= 0x80 && encoding_ == Encoding::kAscii);
                if (c < 0x80 || encoding_ == Encoding::kIso8859_1) out = AppendUtf8(c, out);
                if (ended_) break;
            }
            return static_cast<std::size_t>(out - text);
        case Encoding::kUtf16LittleEndian:
        case Encoding::kUtf16BigEndian: return DecodeUtf16(bytes, text);
    }
    return Refuse();
}

std::optional<std::size_t> XmlGuard::DecodeUtf16(std::string_view bytes, char* text) {
    char* out = text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (carried_ < 0) {
            carried_ = value;
            continue;
        }
        const auto first = static_cast<unsigned>(carried_);
        carried_ = -1;
        const char32_t unit =
            encoding_ == Encoding::kUtf16BigEndian ? (first << 8 | value) : (value << 8 | first);
        char32_t c = unit;
        if (high_surrogate_) {
            if (!IsLowSurrogate(unit)) {
                ended_ = true;
                break;
            }
            c = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
            high_surrogate_ = 0;
        } else if (IsHighSurrogate(unit)) {
            high_surrogate_ = static_cast<char16_t>(unit);
            continue;
        } else if (IsLowSurrogate(unit)) {
            // libxml2 decodes it, only to find that it is no character.
            return Refuse();
        }
        if (leading_characters_ < kLeadingCharacters) {
            // libxml2 would take these first characters, in UTF-8, for the mark of an encoding.
            if (c == 0 || (leading_characters_ == 0 && c == kByteOrderMark)) return Refuse();
            ++leading_characters_;
        }
        out = AppendUtf8(c, out);
        if (c == 0) {
            ended_ = true;
            break;
        }
    }
    return static_cast<std::size_t>(out - text);
}

void XmlGuard::Check(std::string_view text) {
    // Most of a large document is text, which only "<" can end.
    for (std::size_t i = 0; i < text.size() && !refused_; ++i) {
        if (state_ == State::kText && !in_internal_subset_) {
            i = text.find('<', i);
            if (i == std::string_view::npos) break;
        }
        refused_ = !Step(static_cast<unsigned char>(text[i]));
    }
}
void XmlGuard::Leave() {
    state_ = State::kText;
    last_[0] = last_[1] = 0;
}

// The start tag just read opens an element; its declarations stay in scope until its end tag.
void XmlGuard::Open() {
    ++depth_;
    if (namespaces_ == 0) return;
    scopes_[scope_count_++] = {depth_, namespaces_};
    namespaces_in_scope_ += namespaces_;
}

void XmlGuard::Close() {
    if (depth_ == 0) return;
    if (scope_count_ > 0 && scopes_[scope_count_ - 1].depth == depth_) {
        namespaces_in_scope_ -= scopes_[--scope_count_].namespaces;
    }
    --depth_;
}

// Counts the attributes, and among them the namespace declarations, up to the end of the tag.
bool XmlGuard::StepInStartTag(char32_t c, char32_t previous) {
    if (quote_) {
        if (c == quote_) quote_ = 0;
        // Never in an attribute's value; libxml2 would stop at it.
        return c != '<';
    }
    if (IsQuote(c)) {
        quote_ = c;
        in_name_ = false;
        name_match_ = kNoDeclaration;
    } else if (c == '=') {
        const bool declares = name_match_ == kDefaultDeclaration || name_match_ == kPrefixedDeclaration;
        in_name_ = false;
        name_match_ = kNoDeclaration;
        if (++attributes_ > limits::kMaxXmlAttributes) return false;
        if (declares) return ++namespaces_ + namespaces_in_scope_ <= limits::kMaxXmlNamespacesInScope;
    } else if (c == '>') {
        if (previous != '/') Open();
        Leave();
    } else if (IsSpace(c)) {
        in_name_ = false;
    } else {
        name_match_ = MatchDeclaration(in_name_ ? name_match_ : 0, c);
        in_name_ = true;
    }
    return true;
}

// Follows the markup as far as it decides where the attributes of an element are. Markup that isn't well
// formed is left to libxml2, which stops at its first fatal error.
bool XmlGuard::Step(char32_t c) {
    const bool closes_two = last_[0] == last_[1];
    const char32_t previous = last_[1];
    last_[0] = last_[1];
    last_[1] = c;
    switch (state_) {
        case State::kText:
            if (c == '<') {
                state_ = State::kMarkup;
            } else if (c == ']' && in_internal_subset_) {
                in_internal_subset_ = false;
                state_ = State::kDeclaration;
            }
            return true;
        case State::kMarkup:
            if (c == '/') {
                state_ = State::kEndTag;
            } else if (c == '?') {
                state_ = State::kInstruction;
                last_[1] = 0;
            } else if (c == '!') {
                state_ = State::kBang;
                bang_length_ = 0;
                may_be_comment_ = may_be_character_data_ = true;
            } else {
                state_ = State::kStartTag;
                attributes_ = namespaces_ = 0;
                quote_ = 0;
                // Within the element's name.
                in_name_ = true;
                name_match_ = kNoDeclaration;
            }
            return true;
        case State::kBang: {
            may_be_comment_ = may_be_comment_ && c == static_cast<unsigned char>(kCommentStart[bang_length_]);
            may_be_character_data_ =
                may_be_character_data_ && c == static_cast<unsigned char>(kCharacterDataStart[bang_length_]);
            ++bang_length_;
            if (may_be_comment_ && bang_length_ == kCommentStart.size()) {
                state_ = State::kComment;
                last_[0] = last_[1] = 0;
            } else if (may_be_character_data_ && bang_length_ == kCharacterDataStart.size()) {
                state_ = State::kCharacterData;
                last_[0] = last_[1] = 0;
            } else if (!may_be_comment_ && !may_be_character_data_) {
                state_ = State::kDeclaration;
                quote_ = IsQuote(c) ? c : 0;
            }
            return true;
        }
        case State::kStartTag: return StepInStartTag(c, previous);
        case State::kEndTag:
            if (c == '>') {
                Close();
                Leave();
            }
            return true;
        case State::kComment:
            if (c == '>' && closes_two && previous == '-') Leave();
            return true;
        case State::kCharacterData:
            if (c == '>' && closes_two && previous == ']') Leave();
            return true;
        case State::kInstruction:
            if (c == '>' && previous == '?') Leave();
            return true;
        case State::kDeclaration:
            if (quote_) {
                if (c == quote_) quote_ = 0;
            } else if (IsQuote(c)) {
                quote_ = c;
            } else if (c == '[') {
                in_internal_subset_ = true;
                Leave();
            } else if (c == '>') {
                Leave();
            }
            return true;
    }
    return true;
}

}  // namespace zntkit
