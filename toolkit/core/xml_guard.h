// What the library checks of a document's bytes before libxml2 sees them. libxml2 would hand a declared
// encoding that it can't decode itself to a converter of another library, whose caches outlive an unloaded
// plug-in, and it takes time quadratic in the attributes of one element and proportional to the namespaces
// declared in scope for each prefixed name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "toolkit/core/limits.h"

namespace zntkit {

class XmlGuard {
public:
    // Whether a document that begins with `head` (its first bytes, the whole declaration among them when it
    // has one) can be decoded without a converter. The head's bytes pass through `Admit` too.
    bool AdmitHead(std::string_view head);
    // The bytes that follow those admitted before. False once the document is to be refused; so it stays.
    bool Admit(std::string_view bytes);

    // Enough for any declaration that real documents write.
    static constexpr std::size_t kHeadBytes = 1024;

private:
    enum class Units : std::uint8_t { kBytes, kUtf16LittleEndian, kUtf16BigEndian };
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

    // An open element that declares namespaces, at the depth at which it lies.
    struct Scope {
        int depth;
        int namespaces;
    };

    bool Step(char32_t unit);
    bool StepInStartTag(char32_t unit, char32_t previous);
    void Leave();
    void Open();
    void Close();

    Units units_ = Units::kBytes;
    State state_ = State::kText;
    bool refused_ = false;
    bool in_internal_subset_ = false;
    char32_t quote_ = 0;
    char32_t last_[2] = {};
    std::uint8_t bang_length_ =
        0;  // of what follows "<!" while it may still open a comment or character data
    bool may_be_comment_ = false;
    bool may_be_character_data_ = false;
    int attributes_ = 0;
    // Of the element whose start tag is being read.
    int namespaces_ = 0;
    bool in_name_ = false;
    int name_match_ = -1;  // how far the name being read matches a namespace declaration's, or -1
    // Of the open elements. Each scope holds at least one declaration, so the limit bounds their number.
    int depth_ = 0;
    int namespaces_in_scope_ = 0;
    std::array<Scope, limits::kMaxXmlNamespacesInScope> scopes_{};
    int scope_count_ = 0;
    int carried_ = -1;  // the first byte of a unit that the next bytes complete
};

}  // namespace zntkit
