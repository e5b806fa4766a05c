#include "toolkit/core/xml_guard.h"

#include <algorithm>
#include <array>
#include <utility>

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
constexpr std::string_view kPrefixedNamespaceAttribute = "xmlns:";
// The prefixes that are bound once for all.
constexpr std::string_view kReservedPrefixDeclarations[] = {"xmlns:xml", "xmlns:xmlns"};
// The namespaces that no declaration may bind, the default one included.
constexpr std::string_view kReservedNamespaces[] = {"http://www.w3.org/XML/1998/namespace",
                                                    "http://www.w3.org/2000/xmlns/"};

// The entities that every document knows, and the characters that they stand for.
constexpr std::pair<std::string_view, char> kPredefinedEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'},
};
// libxml2 takes a character reference past the last code point for this one.
constexpr char32_t kPastUnicode = 0x110000;
// Stands for a character that no reserved name holds.
constexpr char kNotAscii = '\x80';

struct CharacterRange {
    char32_t first;
    char32_t last;
};

// Beside the ASCII letters and "_", the characters that may begin a name without a colon, as libxml2 reads
// names.
constexpr CharacterRange kNameStartRanges[] = {
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};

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

// Whether the UTF-8 `bytes` begin with a character that may begin a name without a colon. libxml2 takes
// "xmlns:" and anything else for an attribute's name, not for a declaration.
bool BeginsName(std::string_view bytes) {
    if (bytes.empty()) return false;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return IsLetter(bytes[0]) || bytes[0] == '_';
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (bytes.size() < length) return false;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        c = c << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return std::ranges::any_of(kNameStartRanges,
                               [c](CharacterRange range) { return c >= range.first && c <= range.last; });
}

char32_t DigitValue(char32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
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

// Whatever is malformed in a reference libxml2 finds fault with, so it is read here any way at all.
void XmlGuard::DeclaredValue::Step(char32_t unit) {
    switch (reference_) {
        case Reference::kNone:
            if (unit == '&') {
                reference_ = Reference::kStart;
            } else {
                Append(unit);
            }
            return;
        case Reference::kStart:
            if (unit == '#') {
                reference_ = Reference::kNumber;
                number_ = 0;
                return;
            }
            reference_ = Reference::kEntity;
            entity_length_ = 0;
            break;
        case Reference::kNumber:
            reference_ = unit == 'x' ? Reference::kHexadecimal : Reference::kDecimal;
            if (unit == 'x') return;
            break;
        case Reference::kDecimal:
        case Reference::kHexadecimal:
        case Reference::kEntity: break;
    }
    if (reference_ == Reference::kEntity) {
        if (unit != ';') {
            if (entity_length_ < entity_.size()) entity_[entity_length_] = static_cast<char>(unit);
            entity_length_ = std::min(entity_length_ + 1, entity_.size() + 1);
            return;
        }
        // An entity that the document doesn't declare stands for nothing.
        const std::string_view name{entity_.data(), std::min(entity_length_, entity_.size())};
        const auto* entity =
            std::ranges::find(kPredefinedEntities, name, &std::pair<std::string_view, char>::first);
        if (entity_length_ <= entity_.size() && entity != std::end(kPredefinedEntities))
            Append(entity->second);
    } else if (unit != ';') {
        const char32_t base = reference_ == Reference::kHexadecimal ? 16 : 10;
        number_ = std::min<char32_t>(number_ * base + DigitValue(unit), kPastUnicode);
        return;
    } else {
        Append(number_);
    }
    reference_ = Reference::kNone;
}

void XmlGuard::DeclaredValue::Append(char32_t c) {
    if (length_ < start_.size()) start_[length_] = c < 0x80 ? static_cast<char>(c) : kNotAscii;
    length_ = std::min(length_ + 1, start_.size() + 1);
}

bool XmlGuard::DeclaredValue::IsReservedNamespace() const {
    const std::string_view value{start_.data(), std::min(length_, start_.size())};
    return length_ <= start_.size() &&
           std::ranges::find(kReservedNamespaces, value) != std::end(kReservedNamespaces);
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
        // Never in an attribute's value; libxml2 would stop at it.
        if (c == '<') return false;
        if (c == quote_) {
            quote_ = 0;
            return CountAttribute();
        }
        if (pending_ == AttributeName::kDefaultDeclaration || pending_ == AttributeName::kPrefixedDeclaration)
            value_.Step(c);
        return true;
    }
    if (IsQuote(c)) {
        quote_ = c;
        in_name_ = false;
        value_ = {};
    } else if (c == '=') {
        pending_ = NameOfAttribute();
        in_name_ = false;
    } else if (c == '>') {
        if (previous != '/') Open();
        Leave();
    } else if (IsSpace(c)) {
        in_name_ = false;
    } else {
        StepInName(c);
    }
    return true;
}

void XmlGuard::StepInName(char32_t c) {
    if (!in_name_) name_length_ = 0;
    in_name_ = true;
    if (name_length_ == kElementName) return;
    const auto kept = static_cast<int>(name_.size());
    if (name_length_ < kept) name_[name_length_] = static_cast<char>(c);
    name_length_ = std::min(name_length_ + 1, kept + 1);
}

// What libxml2 makes of the attribute whose name was just read: it binds a prefix only where the prefix
// begins as a name does.
XmlGuard::AttributeName XmlGuard::NameOfAttribute() const {
    if (name_length_ == kElementName) return AttributeName::kPlain;
    const std::string_view name{name_.data(), std::min<std::size_t>(name_length_, name_.size())};
    const bool whole = name_length_ <= static_cast<int>(name_.size());
    if (whole && name == kNamespaceAttribute) return AttributeName::kDefaultDeclaration;
    if (!name.starts_with(kPrefixedNamespaceAttribute) ||
        !BeginsName(name.substr(kPrefixedNamespaceAttribute.size()))) {
        return AttributeName::kPlain;
    }
    if (whole &&
        std::ranges::find(kReservedPrefixDeclarations, name) != std::end(kReservedPrefixDeclarations))
        return AttributeName::kReservedPrefix;
    return AttributeName::kPrefixedDeclaration;
}

// Counts the attribute whose value just ended as libxml2 counts it, which is not at all for a declaration
// that it passes over: one of a reserved prefix, of a reserved namespace, or of a prefix bound to nothing.
bool XmlGuard::CountAttribute() {
    bool declares = false;
    switch (std::exchange(pending_, AttributeName::kNone)) {
        case AttributeName::kNone:
        case AttributeName::kReservedPrefix: return true;
        case AttributeName::kPlain: break;
        case AttributeName::kDefaultDeclaration:
            if (value_.IsReservedNamespace()) return true;
            declares = true;
            break;
        case AttributeName::kPrefixedDeclaration:
            if (value_.IsEmpty() || value_.IsReservedNamespace()) return true;
            declares = true;
            break;
    }
    if (++attributes_ > limits::kMaxXmlAttributes) return false;
    return !declares || ++namespaces_ + namespaces_in_scope_ <= limits::kMaxXmlNamespacesInScope;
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
                name_length_ = kElementName;
                pending_ = AttributeName::kNone;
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
