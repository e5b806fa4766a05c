#include "platform/file_name_key.h"

#include "platform/windows/win32.h"

namespace zntkit::platform {
namespace {

// The system opens "tex.png. " as "tex.png", and "maps./tex.png" as "maps/tex.png".
WideText WithoutTrailingDotsAndSpaces(std::wstring_view path) {
    WideText kept;
    kept.reserve(path.size());
    std::size_t component = 0;
    const auto end_component = [&] {
        while (kept.size() > component && (kept.back() == L'.' || kept.back() == L' '))
            kept.pop_back();
    };
    for (const wchar_t c : path) {
        if (c == L'/' || c == L'\\') {
            // "." and ".." stay as they are.
            const std::wstring_view name = std::wstring_view(kept).substr(component);
            if (name != L"." && name != L"..") end_component();
            kept += L'\\';
            component = kept.size();
        } else {
            kept += c;
        }
    }
    const std::wstring_view name = std::wstring_view(kept).substr(component);
    if (name != L"." && name != L"..") end_component();
    return kept;
}

}  // namespace

std::string StoredFileName(std::string_view name) {
    // Dots and spaces are single bytes in UTF-8.
    if (name == "." || name == "..") return std::string(name);
    return std::string(name.substr(0, name.find_last_not_of(". ") + 1));
}

std::string FileNameKey(std::string_view path) {
    WideText key = WithoutTrailingDotsAndSpaces(ToWide(path));
    if (key.empty()) return {};
    // The invariant upper case, character by character, is the folding that the file system's own
    // comparisons make; a locale's rules (a Turkish dotless i) are not.
    const int length = static_cast<int>(key.size());
    const int folded = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, key.data(), length, nullptr, 0,
                                     nullptr, nullptr, 0);
    WideText upper(static_cast<std::size_t>(folded), L'\0');
    if (folded > 0 && LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, key.data(), length, upper.data(),
                                    folded, nullptr, nullptr, 0) == folded) {
        key = std::move(upper);
    }
    return FromWide(key);
}

}  // namespace zntkit::platform
