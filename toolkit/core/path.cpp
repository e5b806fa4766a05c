#include "toolkit/core/path.h"

#include <algorithm>

#include "platform/file_name_key.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "toolkit/core/ascii.h"

namespace zntkit {
namespace {

constexpr std::string_view kSeparators = "/\\";
constexpr std::string_view kSharePrefix = "\\\\";
constexpr std::size_t kNone = std::string_view::npos;

enum class Root { kRelative, kDrive, kShare, kPosix };

bool StartsWithSeparator(std::string_view path) {
    return !path.empty() && IsPathSeparator(path.front());
}

bool EndsWithSeparator(std::string_view path) {
    return !path.empty() && IsPathSeparator(path.back());
}

Root RootOf(std::string_view path) {
    const bool share = path.starts_with(kSharePrefix);
    if (!share && StartsWithSeparator(path) && platform::LeadingSeparatorIsRoot()) return Root::kPosix;
    if (path.find(':') != kNone) return Root::kDrive;
    return share ? Root::kShare : Root::kRelative;
}

std::string_view FileNameOf(std::string_view path) {
    return path.substr(path.find_last_of(kSeparators) + 1);
}

// With its dot.
std::string_view ExtensionOf(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    return name.substr(std::min(name.rfind('.'), name.size()));
}

std::string_view WithoutExtension(std::string_view path) {
    return path.substr(0, path.size() - ExtensionOf(path).size());
}

std::string_view TakeComponent(std::string_view& path) {
    std::string_view component;
    do {
        component = ascii::TakeToken(path, kSeparators);
    } while (component == ".");
    return component;
}

// The cleaned form of the root, which a drive leaves `path` for.
KString TakeRoot(std::string_view& path) {
    switch (RootOf(path)) {
        case Root::kDrive: return KString(TakeComponent(path)) + '\\';
        case Root::kShare: return KString(kSharePrefix);
        case Root::kPosix: return "\\";
        case Root::kRelative: break;
    }
    return {};
}

// As the system would resolve it: a trailing separator stays, and on Windows a leading one means the current
// drive.
KString MakeAbsolute(std::string_view path) {
    const bool on_current_drive = RootOf(path) == Root::kRelative && StartsWithSeparator(path);
    KString full = on_current_drive ? KFbxCleanPath(KFbxGetDriveRoot(KFbxGetCurrentDirectory()) + path)
                                    : KFbxGetFullPath(path);
    if (EndsWithSeparator(path) && !full.IsEmpty() && !EndsWithSeparator(full)) full += '\\';
    return full;
}

}  // namespace

KString WithTrailingSeparator(TextView folder) {
    return folder.empty() || EndsWithSeparator(folder) ? KString(folder) : KString(folder) + '/';
}

bool KFbxIsRelativePath(TextView path) {
    return !path.IsNull() && RootOf(path) == Root::kRelative;
}

KString KFbxPathJoin(TextView folder, TextView file) {
    return KFbxIsRelativePath(file) ? WithTrailingSeparator(folder) + file : KString(file);
}

KString KFbxJoinAndCleanPath(TextView folder, TextView file) {
    return KFbxCleanPath(KFbxPathJoin(folder, file));
}

KString KFbxChangeFileExtension(TextView path, TextView extension) {
    return KString(WithoutExtension(path)) + extension;
}

KString KFbxExtractFileName(TextView path, bool keep_extension) {
    return FileNameOf(keep_extension ? path : WithoutExtension(path));
}

KString KFbxExtractFileExtension(TextView path) {
    const std::string_view extension = ExtensionOf(path);
    return extension.substr(extension.empty() ? 0 : 1);
}

KString KFbxExtractDirectory(TextView path) {
    std::size_t cut = path.rfind('/');
    if (cut == kNone) cut = path.rfind('\\');
    if (cut == 0 && RootOf(path) == Root::kPosix) cut = 1;
    return path.substr(0, cut);
}

KString KFbxExtractFolder(TextView path) {
    return path.find_first_of(kSeparators) == kNone ? KString() : KFbxExtractDirectory(path);
}

bool KFbxHasExtension(TextView path, TextView extension) {
    return ascii::EqualsNoCase(KFbxExtractFileExtension(path), extension);
}

bool KFbxHasFbxExtension(TextView path) {
    return KFbxHasExtension(path, "fbx");
}

bool IsPlainFileName(TextView name) {
    // Windows drops trailing dots and spaces.
    if (name.find_first_not_of(". ") == kNone) return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == kNone && !platform::IsDeviceName(name);
}

KString KFbxGetDriveRoot(TextView path) {
    if (const std::size_t colon = path.rfind(':'); colon != kNone)
        return KString(path.substr(0, colon + 1)).Upper();
    if (!path.starts_with(kSharePrefix) && !path.starts_with("//")) return {};
    const std::size_t after_server = path.find_first_of(kSeparators, kSharePrefix.size());
    if (after_server == kNone) return {};
    return KString(path.substr(0, path.find_first_of(kSeparators, after_server + 1))).Upper();
}

KString KFbxGetFolderWithoutRoot(TextView path) {
    KString folder = KFbxExtractFolder(path);
    if (folder.IsEmpty()) folder = KFbxGetCurrentDirectory();
    folder = WithTrailingSeparator(folder);
    return folder.Mid(std::min(KFbxGetDriveRoot(path).GetLength(), folder.GetLength()));
}

HookVector<std::string_view> KFbxSplitPath(std::string_view path) {
    HookVector<std::string_view> components;
    for (std::size_t before = path.find_first_of(kSeparators); before != kNone;) {
        const std::size_t after = path.find_first_of(kSeparators, before + 1);
        if (after != kNone) components.push_back(path.substr(before + 1, after - before - 1));
        before = after;
    }
    return components;
}

KString KFbxCleanPath(TextView path) {
    std::string_view rest = path;
    const KString root = TakeRoot(rest);
    HookVector<std::string_view> kept;
    for (auto component = TakeComponent(rest); !component.empty(); component = TakeComponent(rest)) {
        if (component != "..") {
            kept.push_back(component);
        } else if (!kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (root.IsEmpty()) {
            kept.push_back(component);
        } else {
            return {};
        }
    }
    KString clean = root;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) clean += '\\';
        clean += kept[i];
    }
    return clean;
}

std::u16string KFbxCleanPathWide(std::u16string_view path) {
    return platform::ToUtf16(KFbxCleanPath(platform::ToUtf8(path)));
}

KString KFbxGetCurrentDirectory() {
    return platform::CurrentFolder();
}

KString KFbxGetFullPath(TextView path) {
    return KFbxIsRelativePath(path) ? KFbxJoinAndCleanPath(KFbxGetCurrentDirectory(), path)
                                    : KFbxCleanPath(path);
}

KString KFbxGetRelativePath(TextView from, TextView to) {
    const KString full_from = MakeAbsolute(from);
    const KString full_to = MakeAbsolute(to);
    if (full_to.IsEmpty() || KFbxGetDriveRoot(full_from) != KFbxGetDriveRoot(full_to)) return full_to;

    const KString from_folder = KFbxGetFolderWithoutRoot(full_from);
    const KString to_folder = KFbxGetFolderWithoutRoot(full_to);
    const HookVector<std::string_view> from_levels = KFbxSplitPath(from_folder);
    const HookVector<std::string_view> to_levels = KFbxSplitPath(to_folder);
    auto [up, down] = std::mismatch(from_levels.begin(), from_levels.end(), to_levels.begin(),
                                    to_levels.end(), ascii::EqualsNoCase);

    KString relative;
    for (; up != from_levels.end(); ++up) {
        relative += "../";
    }
    for (; down != to_levels.end(); ++down) {
        (relative += *down) += '/';
    }
    return relative + FileNameOf(full_to);
}

KString KFbxGetRelativeFilePath(TextView base, TextView file) {
    return KFbxCleanPath(KFbxGetRelativePath(base, file));
}

}  // namespace zntkit
