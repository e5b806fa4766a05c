#include "toolkit/core/renaming_strategy.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

constexpr std::string_view kExactClashMark = "_ncl1_";
constexpr std::string_view kCaseClashMark = "_ncl2_";
// Each tag is followed by a mask of the positions that went from upper to lower case, or the other way.
constexpr std::string_view kUpperToLowerTag = "ul";
constexpr std::string_view kLowerToUpperTag = "lu";
constexpr int kMaskBits = 32;

KString EncodeCaseClash(const KString& name, const KString& first_spelling) {
    std::uint32_t upper = 0;
    std::uint32_t lower = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] != first_spelling[i])
            (ascii::IsUpper(first_spelling[i]) ? upper : lower) += 1U << i % kMaskBits;
    }
    KString encoded = first_spelling + kCaseClashMark;
    if (upper != 0) encoded = encoded + kUpperToLowerTag + static_cast<int>(upper);
    if (lower != 0) encoded = encoded + kLowerToUpperTag + static_cast<int>(lower);
    return encoded;
}

std::uint32_t ReadMask(std::string_view suffix, std::string_view tag) {
    const std::size_t position = suffix.find(tag);
    if (position == suffix.npos) return 0;
    return static_cast<std::uint32_t>(LeadingInt64(suffix.substr(position + tag.size())));
}

bool DecodeCaseClash(KString& text) {
    const int mark = text.Find(kCaseClashMark);
    if (mark < 0) return false;
    const std::uint32_t upper = ReadMask(text.View().substr(mark), kUpperToLowerTag);
    const std::uint32_t lower = ReadMask(text.View().substr(mark), kLowerToUpperTag);
    text = text.Left(mark);
    for (int i = 0; i < std::min(mark, kMaskBits); ++i) {
        if (upper >> i & 1) text[i] = ascii::ToLower(text[i]);
        if (lower >> i & 1) text[i] = ascii::ToUpper(text[i]);
    }
    return true;
}

// A number in brackets goes with the mark; anything else in brackets keeps the whole name.
bool DecodeExactClash(KString& text) {
    int cut = text.Find(kExactClashMark);
    if (cut < 0) return false;
    if (const int open = text.ReverseFind('('); open >= 0) {
        const int close = text.ReverseFind(')');
        for (int i = open + 1; i < close; ++i) {
            if (!ascii::IsDigit(text[i])) return false;
        }
        cut = open;
    }
    if (cut == 0) return false;
    text = text.Left(cut);
    return true;
}

}  // namespace

KString UsedNames::NextRepeat(const KString& name, TextView infix) {
    int& repeat = repeats_[name];
    while (true) {
        KString numbered = name + infix + ++repeat;
        // A name that couldn't be built reads as "", which may well be in use.
        if (!numbered.IsValid()) throw std::bad_alloc();
        if (!Contains(numbered)) return numbered;
    }
}

bool KNumberRenamingStrategy::Rename(KName& name) {
    if (used_.Add(name.GetCurrentName())) return false;
    name.SetCurrentName(used_.NextRepeat(name.GetCurrentName().CStr(), ""));
    used_.Add(name.GetCurrentName());
    return true;
}

std::unique_ptr<KRenamingStrategy> KNumberRenamingStrategy::Clone() const {
    return std::make_unique<KNumberRenamingStrategy>();
}

bool KFbxRenamingStrategy::Rename(KName& name) {
    return direction_ == Direction::kEncode ? EncodeName(name) : DecodeName(name);
}

void KFbxRenamingStrategy::SetClashMode(ClashMode mode) {
    if (mode == clash_mode_) return;
    used_.Clear();
    first_spellings_.clear();
    clash_mode_ = mode;
}

bool KFbxRenamingStrategy::EncodeName(KName& name) {
    KString text = WithNameSeparators(name.GetCurrentName());
    if (replace_invalid_characters_) ReplaceInvalidCharacters(text, "_", true);
    if (prefix_leading_digit_ && ascii::IsDigit(text[0])) text = "_" + text;
    const bool clashed = MarkClashes(text);

    name.SetCurrentName(text);
    if (const int separator = FindLastSeparator(text); separator >= 0)
        name.SetNameSpace(text.Left(separator));
    used_.Add(text);
    first_spellings_.try_emplace(text.Lower(), text);
    return clashed;
}

bool KFbxRenamingStrategy::MarkClashes(KString& text) {
    bool clashed = false;
    if (!ignore_case_clashes_ && clash_mode_ != ClashMode::kExactOnly && !used_.Contains(text)) {
        if (const auto first = first_spellings_.find(text.Lower()); first != first_spellings_.end()) {
            text = EncodeCaseClash(text, first->second);
            clashed = true;
        }
    }
    // A name just marked for its case can be an exact repeat as well.
    if (clash_mode_ != ClashMode::kCaseOnly && used_.Contains(text)) {
        text = used_.NextRepeat(text, kExactClashMark);
        clashed = true;
    }
    return clashed;
}

bool KFbxRenamingStrategy::DecodeName(KName& name) {
    KString text = WithNameSeparators(name.GetCurrentName());
    const bool had_exact_mark = DecodeExactClash(text);
    const bool had_case_mark = DecodeCaseClash(text);
    if (replace_invalid_characters_) ReplaceInvalidCharacters(text, "_", false);
    if (!name_space_.IsEmpty()) {
        text = name_space_ + name_separator_ + text;
        name.SetNameSpace(name_space_);
    }
    name.SetCurrentName(text);
    return had_exact_mark || had_case_mark;
}

KString& KFbxRenamingStrategy::ReplaceInvalidCharacters(KString& text, TextView replacement,
                                                        bool keep_name_space) {
    const char separator = name_separator_[0];
    const char substitute = replacement.empty() ? '\0' : replacement.front();
    if (!keep_name_space) {
        const int cut = FindLastSeparator(text);
        name_space_ = text.Left(std::max(cut, 0));
        ReplaceInvalidCharacters(name_space_, replacement, true);
        text = text.Mid(cut + 1);
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!ascii::IsLetterOrDigit(text[i]) && text[i] != separator) text[i] = substitute;
    }
    return text;
}

KString KFbxRenamingStrategy::WithNameSeparators(const KString& text) const {
    if (source_separator_.IsEmpty() || source_separator_ == name_separator_) return text.CStr();
    const std::string_view from = source_separator_;
    const std::string_view to = name_separator_;
    std::string result = text.CStr();
    for (std::size_t at = result.find(from); at != result.npos; at = result.find(from, at)) {
        result.replace(at, from.size(), to);
        // A replacement can complete another occurrence; going back for it ends only if the text shrinks.
        at = to.size() < from.size() ? at - std::min(at, from.size()) : at + to.size();
    }
    return result;
}

int KFbxRenamingStrategy::FindLastSeparator(const KString& text) const {
    return name_separator_.IsEmpty() ? -1 : text.ReverseFind(name_separator_[0]);
}

}  // namespace zntkit
