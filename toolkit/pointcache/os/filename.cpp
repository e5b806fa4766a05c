/*
 * Cleans up a path text and cuts it into drive, folder, file name, base name and extension.
 * NormalizePath unifies the separators first, because the trimming and the resolving of ".." look
 * for one separator character and rely on doubled ones being gone. SetPath then splits the cleaned
 * text and refreshes all the components together, so they agree with the stored path.
 */
#include "toolkit/pointcache/os/filename.h"

#include <algorithm>

#include "platform/file_system.h"

namespace zntkit::awOS {
namespace {

using awString::IString;
using Text = std::u16string_view;

bool IsNetworkPath(Text path, char16_t separator) {
    return path.size() >= 2 && path[0] == separator && path[1] == separator;
}

bool HasDriveRoot(Text path, char16_t separator) {
    return path.size() >= 3 && path[1] == u':' && path[2] == separator;
}

HookU16String UnifySeparators(Text text, char16_t separator) {
    HookU16String path;
    for (const char16_t c : text) {
        // The first two characters may both be separators, which keeps the start of a network
        // path: "//srv//a" becomes "\\srv\a" when the separator is a backslash.
        if (c != u'/' && c != u'\\') {
            path += c;
        } else if (path.size() < 2 || path.back() != separator) {
            path += separator;
        }
    }
    return path;
}

void TrimTrailingSeparators(HookU16String& path, char16_t separator) {
    const bool drive_root = path.size() == 3 && HasDriveRoot(path, separator);
    // True for "\\srv\", where the first separator after the server name is also the last
    // character.
    const bool server_root = IsNetworkPath(path, separator) && path.find(separator, 2) == path.size() - 1;
    if (drive_root || server_root) return;
    while (path.size() > 1 && path.back() == separator) {
        path.pop_back();
    }
}

void ResolveParents(HookU16String& path, char16_t separator) {
    const HookU16String parent{separator, u'.', u'.', separator};
    for (std::size_t at; (at = path.find(parent)) != path.npos;) {
        const Text head = Text(path).substr(0, at);
        // A leading ".." has no folder before it to cancel, so the loop ends here rather than
        // finding the same match forever.
        if (head == u"..") return;
        if (head == u".") {
            path.erase(0, 2);
        } else {
            // Without a separator in the head this starts at 0, and the head goes altogether.
            const std::size_t kept = head.rfind(separator) + 1;
            // In "a\b\..\c" the match is at 3 and `kept` is 2, so five characters go and "a\c"
            // remains.
            path.erase(kept, at + parent.size() - kept);
        }
    }
}

struct DriveAndRest {
    Text drive;
    Text rest;
};

// "\\srv\share\dir\f.txt" gives "\\srv\share" and "dir\f.txt", without the separator between them,
// whereas "D:\f.txt" gives "D:" and "\f.txt" with it. SetPath evens out this difference. Both
// views point into `path`, which must outlive them unchanged.
DriveAndRest SplitDrive(Text path) {
    if (path.size() >= 2 && path[1] == u':') return {path.substr(0, 2), path.substr(2)};
    if (!IsNetworkPath(path, kSeparator)) return {{}, path};
    const std::size_t after_server = path.find(kSeparator, 2);
    const std::size_t after_share =
        after_server == path.npos ? path.npos : path.find(kSeparator, after_server + 1);
    if (after_share == path.npos) return {path, {}};
    return {path.substr(0, after_share), path.substr(after_share + 1)};
}

}  // namespace

IString NormalizePath(const IString& text, char16_t separator) {
    HookU16String path = UnifySeparators(text.view(), separator);
    TrimTrailingSeparators(path, separator);
    ResolveParents(path, separator);
    return IString(path);
}

void Filename::SetPath(const IString& text) {
    path_ = NormalizePath(text, kSeparator);
    const auto [drive, rest] = SplitDrive(path_.view());
    drive_ = IString(drive);

    const std::size_t last_separator = rest.rfind(kSeparator);
    folder_ = drive_;
    if (last_separator != rest.npos) {
        if (IsNetworkPath(drive, kSeparator)) folder_.append(kSeparator);
        // At least one character is taken, so that the folder of "D:\f.txt" is "D:\" and not "D:".
        folder_.append(IString(rest.substr(0, std::max<std::size_t>(last_separator, 1))));
    }

    // Without a separator, npos + 1 wraps to 0 and the whole rest is the name.
    const Text name = rest.substr(last_separator + 1);
    // The last dot decides: "a.tar.gz" has the base name "a.tar" and the extension "gz".
    const std::size_t dot = name.rfind(u'.');
    file_name_ = IString(name);
    base_name_ = IString(name.substr(0, dot));
    extension_ = IString(dot == name.npos ? Text() : name.substr(dot + 1));
}

bool Filename::IsAbsolutePath() const {
    const Text path = path_.view();
    return IsNetworkPath(path, kSeparator) || HasDriveRoot(path, kSeparator) ||
           (platform::LeadingSeparatorIsRoot() && path.starts_with(kSeparator));
}

}  // namespace zntkit::awOS
