#include "toolkit/core/string.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/lasting.h"
#include "toolkit/core/limits.h"
#include "toolkit/core/memory.h"

namespace zntkit {
namespace {

constexpr int kReplaceIndexLimit = 4096;

constinit const Lasting<KString> kEmptyString;

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// What a search from `start` looks at.
std::string_view Tail(std::string_view text, std::size_t start) {
    return UpToNul(text.substr(std::min(start, text.size())));
}

int IndexIn(std::string_view text, std::string_view tail, std::size_t position) {
    return position == tail.npos ? -1 : static_cast<int>(tail.data() - text.data() + position);
}

KString Transformed(KString text, char (*transform)(char)) {
    for (int i = 0; i < text.GetLength(); ++i)
        text[i] = transform(text[i]);
    return text;
}

}  // namespace

KString::KString(const char* bytes, std::size_t count) noexcept {
    Assign(bytes ? TextView(std::string_view(bytes, count)) : TextView(bytes));
}

KString::KString(char character, std::size_t count) noexcept {
    if (!AllocBuffer(count)) return;
    std::memset(text_, character, count);
    SetLength(count);
}

KString::KString(const KString& first, const KString& second) noexcept : KString(first + second) {}

KString::KString(int number) noexcept {
    SetLength(std::to_chars(text_, text_ + capacity_, number).ptr - text_);
}

KString::KString(double number) noexcept {
    char buffer[320];
    const char* end = std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed, 6).ptr;
    Assign(std::string_view(buffer, end - buffer));
}

KString& KString::operator=(KString&& other) noexcept {
    if (this != &other) {
        Clear();
        TakeOver(other);
    }
    return *this;
}

// Only for a string that owns no buffer yet.
bool KString::AllocBuffer(std::size_t capacity) noexcept {
    if (capacity <= capacity_) return true;
    void* buffer =
        capacity <= limits::kMaxStringLength ? KGetStringAllocator().Malloc(capacity + 1) : nullptr;
    if (!buffer) {
        Invalidate();
        return false;
    }
    text_ = static_cast<char*>(buffer);
    capacity_ = static_cast<std::uint32_t>(capacity);
    SetLength(0);
    return true;
}

// Only for a string that owns no buffer yet.
void KString::TakeOver(KString& other) noexcept {
    std::memcpy(inline_, other.inline_, sizeof inline_);
    if (other.text_ != other.inline_) text_ = std::exchange(other.text_, other.inline_);
    length_ = other.length_;
    capacity_ = other.capacity_;
    valid_ = other.valid_;
    other.Clear();
}

void KString::SetLength(std::size_t length) noexcept {
    length_ = static_cast<std::uint32_t>(length);
    text_[length] = '\0';
}

KString& KString::Assign(TextView text) noexcept {
    if (text.IsNull()) {
        Invalidate();
        return *this;
    }
    // A text that doesn't fit can't lie in this string's own buffer.
    if (text.size() > capacity_ && !Clear().AllocBuffer(text.size())) return *this;
    if (!text.empty()) std::memmove(text_, text.data(), text.size());
    SetLength(text.size());
    valid_ = true;
    return *this;
}

KString& KString::Clear() noexcept {
    if (text_ != inline_) KGetStringAllocator().Free(std::exchange(text_, inline_));
    capacity_ = kInlineCapacity;
    valid_ = true;
    SetLength(0);
    return *this;
}

void KString::Invalidate() noexcept {
    Clear();
    valid_ = false;
}

void KString::Swap(KString& other) noexcept {
    std::swap(*this, other);
}

char& KString::operator[](int index) {
    if (index >= 0 && index < GetLength()) return text_[index];
    scratch_ = '\0';
    return scratch_;
}

KString& KString::operator+=(TextView text) noexcept {
    if (text.IsNull()) Invalidate();
    if (!valid_ || text.empty()) return *this;

    const std::size_t length = length_ + text.size();
    if (length <= capacity_) {
        std::memcpy(text_ + length_, text.data(), text.size());
        SetLength(length);
        return *this;
    }
    // The old buffer stays until the end, since `text` may lie in it.
    KString grown;
    grown.AllocBuffer(std::max(length, std::min(2 * std::size_t{capacity_}, limits::kMaxStringLength)));
    grown += *this;
    grown += text;
    return *this = std::move(grown);
}

KString& KString::Append(const char* text, std::size_t count) noexcept {
    if (!text || count == 0) {
        Invalidate();
        return *this;
    }
    std::size_t length = 0;
    while (length < count && text[length] != '\0')
        ++length;
    return *this += std::string_view(text, length);
}

KString KString::operator+(TextView text) const noexcept {
    KString joined;
    joined.AllocBuffer(length_ + text.size());
    joined += *this;
    joined += text;
    return joined;
}

int KString::Compare(TextView other) const {
    // The terminating NUL ends the walk through this string at the latest.
    for (std::size_t i = 0;; ++i) {
        const auto mine = static_cast<unsigned char>(text_[i]);
        const auto theirs = static_cast<unsigned char>(i < other.size() ? other[i] : '\0');
        if (mine != theirs) return mine < theirs ? -1 : 1;
        if (mine == 0) return 0;
    }
}

int KString::CompareNoCase(TextView other) const {
    return ascii::CompareNoCase(text_, UpToNul(other));
}

int KString::FindChar(char character, std::size_t start) const {
    const std::string_view tail = Tail(View(), start);
    return IndexIn(View(), tail, character == '\0' ? tail.size() : tail.find(character));
}

int KString::ReverseFind(char character) const {
    const std::string_view tail = Tail(View(), 0);
    return IndexIn(View(), tail, character == '\0' ? tail.size() : tail.rfind(character));
}

int KString::FindOneOf(TextView set, std::size_t start) const {
    const std::string_view tail = Tail(View(), start);
    return IndexIn(View(), tail, tail.find_first_of(set));
}

int KString::Find(TextView pattern, std::size_t start) const {
    if (pattern.IsNull()) return 0;
    const std::string_view tail = Tail(View(), start);
    return IndexIn(View(), tail, tail.find(pattern));
}

KString KString::Mid(std::size_t start, std::size_t count) const {
    if (valid_ && start <= length_) return View().substr(start, count);
    KString invalid;
    invalid.Invalidate();
    return invalid;
}

KString KString::Upper() const {
    return Transformed(*this, ascii::ToUpper);
}
KString KString::Lower() const {
    return Transformed(*this, ascii::ToLower);
}

KString KString::Trim(TrimMode mode) const {
    if (!valid_) return *this;
    std::string_view text = View();
    if (mode != TrimMode::kLeading) text = ascii::TrimTrailing(text);
    if (mode != TrimMode::kTrailing) text = ascii::TrimLeading(text);
    return text;
}

bool KString::ReplaceFirst(TextView pattern, TextView replacement, std::size_t start) {
    const int index = Find(pattern, start);
    if (index < 0 || index >= kReplaceIndexLimit) return false;
    KString result = View().substr(0, index);
    result += UpToNul(replacement);
    result += Tail(View(), index + pattern.size());
    *this = std::move(result);
    return true;
}

int KString::GetTokenCount(TextView delimiters) const {
    int count = 0;
    for (std::string_view rest = text_; !ascii::TakeToken(rest, delimiters).empty();)
        ++count;
    return count;
}

KString KString::GetToken(int index, TextView delimiters) const {
    std::string_view rest = text_;
    for (; index >= 0 && !rest.empty(); --index) {
        const std::string_view token = ascii::TakeToken(rest, delimiters);
        if (index == 0) return token;
    }
    return {};
}

std::size_t TextHash::operator()(TextView text) const noexcept {
    return KeyedTextHash()(UpToNul(text));
}

KString* KStringCreateIfNull(KString* string) {
    return string ? string : new KString;
}

KString* KStringDeleteIfEmpty(KString* string) {
    if (string && !string->IsEmpty()) return string;
    delete string;
    return nullptr;
}

const KString* KStringGetStaticEmptyIfNull(const KString* string) {
    return string ? string : &*kEmptyString;
}

}  // namespace zntkit
