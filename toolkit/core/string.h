#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/core/keyed_hash.h"

namespace zntkit {

class KString;

template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;

// A parameter that takes any kind of text without copying it. A null pointer and an invalid KString read
// as "" and stay recognisable through IsNull.
class TextView : public std::string_view {
public:
    constexpr TextView(const char* text) : std::string_view(text ? text : ""), null_(!text) {}
    TextView(const KString& text);
    template <TextLike T>
    requires std::is_class_v<T>
    constexpr TextView(const T& text) : std::string_view(text) {}

    constexpr bool IsNull() const { return null_; }

private:
    bool null_ = false;
};

enum class TrimMode { kTrailing, kLeading, kBoth };

// An owned, NUL-terminated byte string; short texts need no allocation.
//
// Nothing here throws. A null source, a failed allocation or a substring that starts past the end makes a
// string invalid: it reads as "", stays invalid under appends, makes its copies, joins and substrings
// invalid, and becomes valid again when it is assigned or cleared.
//
// A string may hold NUL bytes, but comparisons, hashes, searches and tokens stop at the first.
class KString {
public:
    constexpr KString() noexcept = default;
    KString(const char* text) noexcept { Assign(text); }
    template <TextLike T>
    requires std::is_class_v<T> KString(const T& text)
    noexcept { Assign(text); }
    KString(const char* bytes, std::size_t count) noexcept;
    KString(char character, std::size_t count) noexcept;
    KString(const KString& first, const KString& second) noexcept;
    explicit KString(char character) noexcept : KString(character, 1) {}
    explicit KString(int number) noexcept;
    explicit KString(double number) noexcept;  // "%f"
    KString(const KString& other) noexcept { Assign(other); }
    KString(KString&& other) noexcept { TakeOver(other); }
    ~KString() {
        if (text_ != inline_) Clear();
    }

    KString& operator=(const KString& other) noexcept { return Assign(other); }
    KString& operator=(KString&& other) noexcept;
    template <TextLike T>
    KString& operator=(const T& text) noexcept {
        return Assign(text);
    }
    KString& operator=(char character) noexcept { return Assign(std::string_view(&character, 1)); }

    // Never null. Good until the string is changed, moved or destroyed.
    const char* CStr() const { return text_; }
    std::string_view View() const { return {text_, length_}; }
    operator std::string_view() const { return View(); }
    int GetLength() const { return static_cast<int>(length_); }
    bool IsEmpty() const { return length_ == 0; }
    bool IsValid() const { return valid_; }

    // Out of range: a scratch byte that holds 0.
    char& operator[](int index);
    char operator[](int index) const { return index >= 0 && index < GetLength() ? text_[index] : '\0'; }

    KString& Clear() noexcept;
    void Invalidate() noexcept;
    void Swap(KString& other) noexcept;

    KString& operator+=(TextView text) noexcept;
    KString& operator+=(char character) noexcept { return *this += std::string_view(&character, 1); }
    KString& operator+=(int number) noexcept { return *this += KString(number); }
    // Up to `count` bytes or the first NUL. A count of 0 makes this string invalid.
    KString& Append(const char* text, std::size_t count) noexcept;

    KString operator+(TextView text) const noexcept;
    KString operator+(char character) const noexcept { return *this + std::string_view(&character, 1); }
    KString operator+(int number) const noexcept { return *this + KString(number); }
    friend KString operator+(const char* first, const KString& second) noexcept {
        return {KString(first), second};
    }

    // Bytes order as unsigned values. Compare answers -1, 0 or 1.
    int Compare(TextView other) const;
    int CompareNoCase(TextView other) const;
    template <TextLike T>
    bool operator==(const T& other) const {
        return Compare(other) == 0;
    }
    bool operator<(const KString& other) const { return Compare(other) < 0; }

    // An index, or -1. A start past the end searches the empty tail. A null pattern is found at 0.
    int FindChar(char character, std::size_t start = 0) const;
    int ReverseFind(char character) const;
    int FindOneOf(TextView set, std::size_t start = 0) const;
    int Find(TextView pattern, std::size_t start = 0) const;

    // Counts are clipped at the end of the text.
    KString Mid(std::size_t start, std::size_t count = std::string_view::npos) const;
    KString Left(std::size_t count) const { return Mid(0, count); }
    KString Right(std::size_t count) const { return count < length_ ? Mid(length_ - count) : *this; }
    KString Upper() const;
    KString Lower() const;
    KString Trim(TrimMode mode = TrimMode::kBoth) const;

    // False, with nothing changed, unless the pattern occurs at or after `start` and before index 4096.
    bool ReplaceFirst(TextView pattern, TextView replacement, std::size_t start = 0);

    // Tokens are the runs of bytes that aren't delimiters. An index out of range gives "".
    int GetTokenCount(TextView delimiters) const;
    KString GetToken(int index, TextView delimiters) const;

private:
    static constexpr std::uint32_t kInlineCapacity = 21;

    KString& Assign(TextView text) noexcept;
    void TakeOver(KString& other) noexcept;
    bool AllocBuffer(std::size_t capacity) noexcept;
    void SetLength(std::size_t length) noexcept;

    char* text_ = inline_;
    std::uint32_t length_ = 0;
    std::uint32_t capacity_ = kInlineCapacity;
    char inline_[kInlineCapacity + 1] = {};
    char scratch_ = 0;
    bool valid_ = true;
};

inline TextView::TextView(const KString& text) : std::string_view(text.View()), null_(!text.IsValid()) {}

// Lets an unordered container keyed by KString or std::string be searched with any kind of text; pair it
// with std::equal_to<>. The hash is keyed, up to the first NUL, as a KString compares.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(TextView text) const noexcept;
};

template <>
struct KeyedHash<KString> : TextHash {};

// For optional strings that are held by pointer and exist only while they have text.
KString* KStringCreateIfNull(KString* string);
KString* KStringDeleteIfEmpty(KString* string);
const KString* KStringGetStaticEmptyIfNull(const KString* string);

}  // namespace zntkit

template <>
struct std::hash<zntkit::KString> : zntkit::TextHash {};
