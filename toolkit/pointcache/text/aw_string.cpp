/*
 * Implements the capacity, conversion, search and formatting parts of the two string classes.
 * IString holds UTF-16 text and derives a narrow form on demand, which it keeps for the encoding
 * last asked for.
 */
#include "toolkit/pointcache/text/aw_string.h"

namespace zntkit::awString {
namespace {

// Builds a fresh string, because reserve alone need not shrink one. A capacity below the text's
// length is ignored, and the result is the real capacity, which may exceed the request.
template <class Text>
std::uint32_t Reallocate(Text& text, std::uint32_t capacity) {
    if (capacity >= text.size() && capacity != text.capacity()) {
        Text moved;
        moved.reserve(capacity);
        text.swap(moved.append(text));
    }
    return static_cast<std::uint32_t>(text.capacity());
}

std::uint32_t Position(std::size_t index) {
    return index == HookU16String::npos ? kNotFound : static_cast<std::uint32_t>(index);
}

}  // namespace

std::uint32_t CString::setCapacity(std::uint32_t capacity) {
    return Reallocate(text_, capacity);
}

void CString::erase(std::uint32_t position, std::uint32_t count) {
    if (!isEmpty()) text_.erase(position, count);
}

void IString::assign(const char* text, Encoding encoding) {
    // Decoding comes before the edit, so `text` may point into this string's own narrow form. Null
    // counts as empty text.
    HookU16String wide = decode(text ? text : "", encoding);
    Edit() = std::move(wide);
}

std::uint32_t IString::setCapacity(std::uint32_t capacity) {
    return Reallocate(wide_, capacity);
}

const char* IString::narrowText(Encoding encoding) const {
    if (narrow_encoding_ != encoding) {
        // Asking for another encoding overwrites the buffer, so a pointer returned earlier must
        // not be used after that.
        narrow_ = encode(wide_, encoding);
        narrow_encoding_ = encoding;
    }
    return narrow_.c_str();
}

void IString::erase(std::uint32_t position, std::uint32_t count) {
    if (!isEmpty()) Edit().erase(position, count);
}

IString IString::substring(std::uint32_t position, std::uint32_t count) const {
    // A count that reaches past the end is cut short, but a position beyond the end throws.
    return IString(view().substr(position, count));
}

std::uint32_t IString::find(const IString& pattern, std::uint32_t from) const {
    return pattern.isEmpty() ? kNotFound : Position(wide_.find(pattern.wide_, from));
}

std::uint32_t IString::findLast(const IString& pattern, std::uint32_t up_to) const {
    return pattern.isEmpty() ? kNotFound : Position(wide_.rfind(pattern.wide_, up_to));
}

std::uint32_t IString::format(const char* format, FormatArguments arguments) {
    return this->format(IString(format, Encoding::kLocal).wideText(), arguments);
}

std::uint32_t IString::format(const char16_t* format, FormatArguments arguments) {
    // The result is built apart from the current text, so a failed or empty result leaves the
    // string unchanged and returns kNotFound.
    std::optional<HookU16String> text = formatted(format ? format : u"", arguments);
    if (!text || text->empty()) return kNotFound;
    Edit() = std::move(*text);
    return length();
}

}  // namespace zntkit::awString
