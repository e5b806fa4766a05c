#include "toolkit/core/xml_guard.h"

#include <algorithm>
#include <array>

#include "toolkit/core/ascii.h"
#include "toolkit/core/limits.h"

namespace zntkit {
namespace {

constexpr std::string_view kDeclarationStart = "<?xml";
constexpr std::string_view kEncodingName = "encoding";
constexpr std::string_view kCommentStart = "--";
constexpr std::string_view kCharacterDataStart = "[CDATA[";
// An attribute that declares a namespace is named this, or this, a colon and its prefix.
constexpr std::string_view kNamespaceAttribute = "xmlns";
constexpr int kNoDeclaration = -1;
constexpr int kDefaultDeclaration = static_cast<int>(kNamespaceAttribute.size());
constexpr int kPrefixedDeclaration = kDefaultDeclaration + 1;

// Those that libxml2 decodes itself.
constexpr std::string_view kNativeEncodings[] = {
    "UTF-8", "UTF8", "UTF-16", "UTF16", "UTF-16LE", "UTF-16BE", "ISO-8859-1", "ASCII", "US-ASCII",
};

// The first four bytes by which libxml2 recognises UCS-4 and EBCDIC, which it doesn't decode itself.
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

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

bool IsNativeEncoding(std::string_view name) {
    return std::ranges::any_of(kNativeEncodings,
                               [&](std::string_view native) { return ascii::EqualsNoCase(name, native); });
}

// `text` holds the document's first characters up to the first that isn't ASCII. Every encoding that the
// declaration names counts, since libxml2 may take up any of them; a declaration that doesn't end within the
// text can't be judged.
bool NamesConvertedEncoding(std::string_view text) {
    if (!text.starts_with(kDeclarationStart) || text.size() == kDeclarationStart.size() ||
        !IsSpace(text[kDeclarationStart.size()])) {
        return false;
    }
    char quote = 0;
    for (std::size_t i = kDeclarationStart.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (text.substr(i).starts_with("?>")) {
            return false;
        } else if (text.substr(i).starts_with(kEncodingName)) {
            std::string_view rest = SkipSpaces(text.substr(i + kEncodingName.size()));
            if (rest.empty() || rest.front() != '=') continue;
            rest = SkipSpaces(rest.substr(1));
            if (rest.empty() || !IsQuote(rest.front())) continue;
            const std::size_t end = rest.find(rest.front(), 1);
            if (end == std::string_view::npos || !IsNativeEncoding(rest.substr(1, end - 1))) return true;
            i = static_cast<std::size_t>(rest.data() + end - text.data());
        }
    }
    return true;
}

// How far a name matches that of a namespace declaration once `c` follows the `matched` characters of it.
int MatchDeclaration(int matched, char32_t c) {
    if (matched == kNoDeclaration || matched == kPrefixedDeclaration) return matched;
    if (matched == kDefaultDeclaration) return c == ':' ? kPrefixedDeclaration : kNoDeclaration;
    return c == static_cast<unsigned char>(kNamespaceAttribute[matched]) ? matched + 1 : kNoDeclaration;
}

}  // namespace

bool XmlGuard::AdmitHead(std::string_view head) {
    const std::string_view start = head.substr(0, 4);
    if (std::ranges::find(kConvertedSignatures, start) != kConvertedSignatures.end()) {
        refused_ = true;
        return false;
    }
    std::string_view bom;
    if (start.starts_with("\xFF\xFE") || start == std::string_view("<\0?\0", 4)) {
        units_ = Units::kUtf16LittleEndian;
        bom = "\xFF\xFE";
    } else if (start.starts_with("\xFE\xFF") || start == std::string_view("\0<\0?", 4)) {
        units_ = Units::kUtf16BigEndian;
        bom = "\xFE\xFF";
    } else {
        bom = "\xEF\xBB\xBF";
    }
    std::string_view rest = head.starts_with(bom) ? head.substr(bom.size()) : head;

    // The leading ASCII characters, which hold the declaration when there is one.
    std::array<char, kHeadBytes> text;
    std::size_t length = 0;
    const std::size_t unit_size = units_ == Units::kBytes ? 1 : 2;
    for (; rest.size() >= unit_size && length < text.size(); rest.remove_prefix(unit_size)) {
        const auto first = static_cast<unsigned char>(rest[0]);
        const auto second = unit_size == 2 ? static_cast<unsigned char>(rest[1]) : 0;
        const unsigned unit =
            units_ == Units::kUtf16BigEndian ? (first << 8 | second) : (second << 8 | first);
        if (unit == 0 || unit >= 0x80) break;
        text[length++] = static_cast<char>(unit);
    }
    if (NamesConvertedEncoding({text.data(), length})) {
        refused_ = true;
        return false;
    }
    return Admit(head);
}

bool XmlGuard::Admit(std::string_view bytes) {
    if (units_ == Units::kBytes) {
        // Most of a large document is text, which only "<" can end.
        for (std::size_t i = 0; i < bytes.size() && !refused_; ++i) {
            if (state_ == State::kText && !in_internal_subset_) {
                i = bytes.find('<', i);
                if (i == std::string_view::npos) break;
            }
            refused_ = !Step(static_cast<unsigned char>(bytes[i]));
        }
        return !refused_;
    }
    for (const char byte : bytes) {
        if (refused_) break;
        const auto value = static_cast<unsigned char>(byte);
        if (carried_ < 0) {
            carried_ = value;
            continue;
        }
        const unsigned first = static_cast<unsigned>(carried_);
        carried_ = -1;
        refused_ = !Step(units_ == Units::kUtf16BigEndian ? (first << 8 | value) : (value << 8 | first));
    }
    return !refused_;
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
