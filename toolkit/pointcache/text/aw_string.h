// The strings of the point-cache library. A position beyond the end raises std::out_of_range.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/core/memory.h"
#include "toolkit/pointcache/text/charset.h"
#include "toolkit/pointcache/text/format.h"

namespace zntkit::awString {

inline constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

class String {
public:
    virtual ~String() = default;

    virtual std::uint32_t length() const = 0;
    virtual std::uint32_t capacity() const = 0;
    // Grows or shrinks the buffer to hold at least `capacity` characters, unless the text is longer than
    // that. Returns the capacity afterwards.
    virtual std::uint32_t setCapacity(std::uint32_t capacity) = 0;

    bool isEmpty() const { return length() == 0; }
    std::uint32_t firstIndex() const { return 0; }
    std::uint32_t lastIndex() const { return isEmpty() ? 0 : length() - 1; }
    std::uint32_t maxLength() const { return kNotFound - 1; }
};

// Narrow text.
class CString final : public String {
public:
    CString() = default;
    CString(const char* text) : text_(text ? text : "") {}

    std::uint32_t length() const override { return static_cast<std::uint32_t>(text_.size()); }
    std::uint32_t capacity() const override { return static_cast<std::uint32_t>(text_.capacity()); }
    std::uint32_t setCapacity(std::uint32_t capacity) override;

    const char* text() const { return text_.c_str(); }
    void append(const CString& other) { text_ += other.text_; }
    void erase(std::uint32_t position, std::uint32_t count);

private:
    HookString text_;
};

// UTF-16 text that keeps a narrow copy on demand. Because of that copy even a constant one belongs to one
// thread.
class IString final : public String {
public:
    IString() = default;
    IString(char16_t character) : wide_(1, character) {}
    IString(const char16_t* text) : wide_(text ? text : u"") {}
    explicit IString(std::u16string_view text) : wide_(text) {}
    IString(const char* text, Encoding encoding) { assign(text, encoding); }
    IString(const CString& text, Encoding encoding) : IString(text.text(), encoding) {}

    void assign(const char* text, Encoding encoding);

    std::uint32_t length() const override { return static_cast<std::uint32_t>(wide_.size()); }
    std::uint32_t capacity() const override { return static_cast<std::uint32_t>(wide_.capacity()); }
    std::uint32_t setCapacity(std::uint32_t capacity) override;

    char16_t operator[](std::uint32_t position) const { return wide_[position]; }
    char16_t& operator[](std::uint32_t position) { return Edit()[position]; }
    const char16_t* wideText() const { return wide_.c_str(); }
    std::u16string_view view() const { return wide_; }
    // Valid until the string changes or is asked for another encoding.
    const char* narrowText(Encoding encoding) const;
    const char* utf8Text() const { return narrowText(Encoding::kUtf8); }

    void append(const IString& other) { Edit() += other.wide_; }
    void prepend(const IString& other) { insert(0, other); }
    void insert(std::uint32_t position, const IString& other) { Edit().insert(position, other.wide_); }
    void erase(std::uint32_t position, std::uint32_t count);
    void trimLeading(char16_t character) { Edit().erase(0, wide_.find_first_not_of(character)); }
    IString substring(std::uint32_t position, std::uint32_t count = kNotFound) const;

    // The first match at or after `from`, the last at or before `up_to`. An empty pattern is never found.
    std::uint32_t find(const IString& pattern, std::uint32_t from = 0) const;
    std::uint32_t findLast(const IString& pattern, std::uint32_t up_to = kNotFound) const;

    int compare(const IString& other) const { return wide_.compare(other.wide_); }
    bool operator==(const IString& other) const { return wide_ == other.wide_; }

    // Replaces the text and returns its length; a failure or an empty result changes nothing and gives
    // kNotFound. A narrow format is in the local encoding.
    std::uint32_t format(const char* format, FormatArguments arguments = {});
    std::uint32_t format(const char16_t* format, FormatArguments arguments = {});

private:
    HookU16String& Edit() {
        narrow_encoding_.reset();
        return wide_;
    }

    HookU16String wide_;
    mutable HookString narrow_;
    mutable std::optional<Encoding> narrow_encoding_;  // none while the copy is stale
};

inline IString operator+(IString first, const IString& second) {
    first.append(second);
    return first;
}

inline IString fromUtf8(const char* text) {
    return {text, Encoding::kUtf8};
}

}  // namespace zntkit::awString
