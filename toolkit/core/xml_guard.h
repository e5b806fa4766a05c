// What the library reads of a document before libxml2 does, and what it hands libxml2 in its place. The guard
// alone decodes: it admits only the encodings that it decodes itself and passes on UTF-8, which libxml2 is to
// take as it is, whatever the declaration names. So libxml2 never opens a converter of another library, whose
// caches outlive an unloaded plug-in, and never reads the bytes in another encoding than the guard did. On
// the way the guard counts the attributes of each element, in which libxml2 takes quadratic time, and the
// namespaces declared in scope, which it searches for each prefixed name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/core/limits.h"

namespace zntkit {

class XmlGuard {
public:
    // Decodes the first bytes of a document (`kHeadBytes`, or all of it when it is shorter) into UTF-8 at the
    // start of `text`, which holds at least `MaxDecodedSize(head.size())` bytes, and checks them. Answers the
    // length of the UTF-8, or nothing when the document is refused.
    std::optional<std::size_t> AdmitHead(std::string_view head, std::span<char> text);
    // The same for the bytes that follow those admitted before. Once the document is refused, so it stays. As
    // libxml2 does, the guard ends the document at U+0000 and at a unit that it can't decode, and drops the
    // bytes of a character that the document ends within.
    std::optional<std::size_t> Admit(std::string_view bytes, std::span<char> text);

    // ISO-8859-1 doubles at most, UTF-16 grows by half, and a character that two reads split comes whole
    // after the second.
    static constexpr std::size_t MaxDecodedSize(std::size_t bytes) { return 2 * bytes + 4; }

    // Enough for any declaration that real documents write.
    static constexpr std::size_t kHeadBytes = 1024;

private:
    enum class Encoding : std::uint8_t { kUtf8, kIso8859_1, kAscii, kUtf16LittleEndian, kUtf16BigEndian };
    enum class State : std::uint8_t {
        kText,
        kMarkup,  // after "<"
        kBang,    // after "<!"
        kStartTag,
        kEndTag,
        kComment,
        kCharacterData,
        kInstruction,
        kDeclaration,
    };

    // What libxml2 makes of an attribute by its name.
    enum class AttributeName : std::uint8_t {
        kNone,  // no attribute waits for its value
        kPlain,
        kDefaultDeclaration,   // "xmlns"
        kPrefixedDeclaration,  // "xmlns:" and a name
        kReservedPrefix,       // a declaration of "xml" or "xmlns", which libxml2 passes over
    };

    // The value of a namespace declaration, decoded as libxml2 decodes it as far as that tells whether the
    // value is empty or names a namespace that no declaration may bind. libxml2 passes over such a
    // declaration too.
    class DeclaredValue {
    public:
        void Step(char32_t unit);
        bool IsEmpty() const { return length_ == 0; }
        bool IsReservedNamespace() const;

    private:
        enum class Reference : std::uint8_t { kNone, kStart, kNumber, kDecimal, kHexadecimal, kEntity };
        static constexpr std::size_t kKeptCharacters = 36;  // of the longer reserved namespace's name
        static constexpr std::size_t kKeptEntityName = 4;   // of the longest predefined entity's name

        void Append(char32_t c);

        std::array<char, kKeptCharacters> start_{};
        std::size_t length_ = 0;  // up to one more than is kept
        Reference reference_ = Reference::kNone;
        char32_t number_ = 0;
        std::array<char, kKeptEntityName> entity_{};
        std::size_t entity_length_ = 0;  // up to one more than is kept
    };

    // An open element that declares namespaces, at the depth at which it lies.
    struct Scope {
        int depth;
        int namespaces;
    };

    static std::optional<Encoding> ChooseEncoding(Encoding shown, bool marked, std::string_view declared);
    std::nullopt_t Refuse();
    std::optional<std::size_t> Decode(std::string_view bytes, char* text);
    std::optional<std::size_t> DecodeUtf16(std::string_view bytes, char* text);
    void Check(std::string_view text);
    bool Step(char32_t unit);
    bool StepInStartTag(char32_t unit, char32_t previous);
    void StepInName(char32_t unit);
    AttributeName NameOfAttribute() const;
    bool CountAttribute();
    void Leave();
    void Open();
    void Close();

    Encoding encoding_ = Encoding::kUtf8;
    State state_ = State::kText;
    bool refused_ = false;
    bool ended_ = false;
    bool in_internal_subset_ = false;
    char32_t quote_ = 0;
    char32_t last_[2] = {};
    std::uint8_t bang_length_ =
        0;  // of what follows "<!" while it may still open a comment or character data
    bool may_be_comment_ = false;
    bool may_be_character_data_ = false;
    // Of the element whose start tag is being read, as libxml2 counts them.
    int attributes_ = 0;
    int namespaces_ = 0;
    // Of the attribute being read: the first bytes of its name, enough to tell what libxml2 makes of it,
    // their number up to one more than are kept, or `kElementName`, and its value where it may declare a
    // namespace.
    static constexpr std::size_t kKeptNameBytes = 11;
    static constexpr int kElementName = -1;
    bool in_name_ = false;
    std::array<char, kKeptNameBytes> name_{};
    int name_length_ = kElementName;
    AttributeName pending_ = AttributeName::kNone;
    DeclaredValue value_;
    // Of the open elements. Each scope holds at least one declaration, so the limit bounds their number.
    int depth_ = 0;
    int namespaces_in_scope_ = 0;
    std::array<Scope, limits::kMaxXmlNamespacesInScope> scopes_{};
    int scope_count_ = 0;
    // Of UTF-16: the first byte of a unit that the next bytes complete, the first unit of a surrogate pair,
    // and the characters decoded so far, up to those in which libxml2 looks for the mark of an encoding.
    static constexpr std::uint8_t kLeadingCharacters = 4;
    int carried_ = -1;
    char16_t high_surrogate_ = 0;
    std::uint8_t leading_characters_ = 0;
};

}  // namespace zntkit
