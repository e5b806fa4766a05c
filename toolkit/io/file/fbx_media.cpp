// The folders beside a file, and the extraction of embedded media. Names come from the file, so nothing is
// written through a link or into a folder that holds other people's files.
#include <zlib.h>

#include <cstdio>

#include "platform/file_system.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/path.h"
#include "toolkit/core/scratch_file.h"
#include "toolkit/io/file/fbx_impl.h"
#include "toolkit/io/file/format.h"
#include "toolkit/io/file/xref_paths.h"

namespace zntkit {
namespace {

using platform::FileKind;

constexpr char kPrivateFolderPrefix[] = "znt-media-";

bool Is(FileKind kind, std::string_view path) {
    // With a trailing separator the system would look through a link.
    const auto status =
        platform::GetStatus(path.substr(0, path.find_last_not_of("/\\") + 1), platform::Links::kDoNotFollow);
    return status && status->kind == kind;
}

bool EnsureFolder(const KString& folder) {
    return !folder.IsEmpty() && !Is(FileKind::kLink, folder) && KFbxCreateFolderRecursive(folder);
}

KString SideFolderPath(const KFbxOpenFile& file, const char* extension) {
    return KFbxChangeFileExtension(file.full_name, extension) + '/';
}

KString SideFolder(KFbxImpl& impl, const char* extension, bool create) {
    const KString folder = SideFolderPath(impl.file, extension);
    if (KFbxFolderExists(folder)) return folder;
    if (!create) return {};
    if (!EnsureFolder(folder)) impl.Fail(KFbx::kDirectoryNotCreated, "Unable to create directory " + folder);
    return folder;
}

// Made on first use; empty when that fails.
KString PrivateMediaFolder(KFbxOpenFile& file) {
    if (!file.private_folder) file.private_folder = PrivateFolder::Make(kPrivateFolderPrefix);
    return file.private_folder ? file.private_folder->Path() : KString();
}

// Files of the same name from different folders are kept apart by a checksum of the whole path.
KString ProjectMediaFolder(const KFbxImpl& impl, const char* project) {
    const KString root = WithTrailingSeparator(impl.xref_manager->GetXRefProjectPath(project));
    if (root.IsEmpty() || !KFbxCreateFolderRecursive(root)) return {};
    const KString& name = impl.file.full_name;
    if (name.IsEmpty()) return root;

    char checksum[2 * sizeof(uLong) + 1];
    std::snprintf(
        checksum, sizeof checksum, "%lX",
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(name.CStr()), name.GetLength()));
    const KString parent = root + checksum + '/';
    const KString folder =
        parent + KFbxChangeFileExtension(KFbxExtractFileName(name), fbx::kMediaFolderExtension) + '/';
    return EnsureFolder(parent) && EnsureFolder(folder) ? folder : KString();
}

KString DecideMediaFolder(KFbxImpl& impl) {
    const KString side_folder = SideFolderPath(impl.file, fbx::kMediaFolderExtension);
    if (impl.xref_manager) {
        if (KString folder = ProjectMediaFolder(impl, kEmbeddedFileProject); !folder.IsEmpty()) return folder;
        if (EnsureFolder(side_folder)) return side_folder;
        if (KString folder = ProjectMediaFolder(impl, kTemporaryFileProject); !folder.IsEmpty())
            return folder;
        if (KString folder = PrivateMediaFolder(impl.file); !folder.IsEmpty()) return folder;
    }
    return Is(FileKind::kLink, side_folder) ? PrivateMediaFolder(impl.file)
                                            : SideFolder(impl, fbx::kMediaFolderExtension, true);
}

KString TargetFolder(KFbx& project, KFbxOpenFile& file, TextView given) {
    if (given.empty())
        return file.full_name.IsEmpty() ? PrivateMediaFolder(file) : project.GetMediaFolder(true);
    const KString folder = WithTrailingSeparator(given);
    if (KFbxCreateFolderRecursive(folder)) file.media_folder = folder;
    return folder;
}

// Windows doesn't tell names apart by case, nor by trailing dots and spaces.
std::string TargetKey(const KString& path) {
    std::string key(path.Lower().View());
    key.erase(key.find_last_not_of(". ") + 1);
    return key;
}

// In the folder or, when another medium has the name there, in a numbered sub-folder. Empty on failure.
KString UnusedTarget(KFbxOpenFile& file, const KString& folder, const KString& name) {
    const auto taken = file.targets_taken.find(TargetKey(folder + name));
    if (taken == file.targets_taken.end()) return folder + name;
    KString numbered;
    do {
        numbered = folder + ++taken->second + '/';
    } while (numbered.IsValid() && file.targets_taken.contains(TargetKey(numbered + name)));
    return EnsureFolder(numbered) ? numbered + name : KString();
}

struct Placement {
    KString path;
    bool written;
};

// Other loaders of the same file extract into the same folder at the same time, so the content appears whole
// or not at all. A file that is in the way and can't be replaced is taken to hold the content already.
std::optional<Placement> PlaceInFolder(KFbxOpenFile& file, const KString& folder, const KString& name,
                                       std::span<const std::uint8_t> content, const MediaInspector& inspect) {
    const KString target = folder.IsEmpty() ? KString() : UnusedTarget(file, folder, name);
    if (target.IsEmpty() || Is(FileKind::kLink, target)) return std::nullopt;
    ScratchFile scratch{target.View()};
    if (!scratch.Stream()) {
        return Is(FileKind::kRegular, target) ? std::optional(Placement{target, false}) : std::nullopt;
    }
    if (std::fwrite(content.data(), content.size(), 1, scratch.Stream()) != 1 ||
        std::fflush(scratch.Stream()) != 0)
        return std::nullopt;
    if (inspect) inspect(scratch.Path());
    if (scratch.MoveTo(target.View())) return Placement{target, true};
    return Is(FileKind::kRegular, target) ? std::optional(Placement{target, false}) : std::nullopt;
}

std::optional<Placement> FindOriginal(const KString& file_name, const KString& relative_name) {
    for (const KString& path : {file_name, KFbxJoinAndCleanPath(KFbxGetCurrentDirectory(), relative_name)}) {
        if (KFbxFileExists(path)) return Placement{path, false};
    }
    return std::nullopt;
}

std::optional<Placement> Extract(KFbx& project, KFbxOpenFile& file, const KString& file_name,
                                 const KString& relative_name, TextView folder,
                                 const MediaInspector& inspect) {
    if (const auto known = file.target_of_media.find(file_name.View()); known != file.target_of_media.end())
        return Placement{known->second, false};

    const KString name = KFbxExtractFileName(file_name);
    const std::span<const std::uint8_t> content = project.FieldReadRaw();
    if (content.empty() || !IsPlainFileName(name)) return std::nullopt;

    auto placement = PlaceInFolder(file, TargetFolder(project, file, folder), name, content, inspect);
    if (!placement) placement = PlaceInFolder(file, PrivateMediaFolder(file), name, content, inspect);
    if (!placement) return FindOriginal(file_name, relative_name);
    file.targets_taken.emplace(TargetKey(placement->path), 0);
    file.target_of_media.emplace(file_name.View(), placement->path);
    return placement;
}

}  // namespace

KString KFbx::GetMediaFolder(bool create) {
    KString& folder = impl_->file.media_folder;
    if (create && folder.IsEmpty()) folder = DecideMediaFolder(*impl_);
    return folder;
}

KString KFbx::GetDataFolder(bool create) {
    return SideFolder(*impl_, fbx::kDataFolderExtension, create);
}

KString KFbx::GetFullFilePath(TextView name) const {
    return KFbxJoinAndCleanPath(impl_->file.folder, name);
}

KString KFbx::GetFolderFilePath(TextView path) const {
    return KFbxGetRelativePath(impl_->file.folder + "./", path);
}

bool KFbx::ExtractEmbeddedFile(KString& file_name, KString& relative_name, TextView folder, bool* written) {
    return ExtractEmbeddedFile(file_name, relative_name, folder, written, {});
}

bool KFbx::ExtractEmbeddedFile(KString& file_name, KString& relative_name, TextView folder, bool* written,
                               const MediaInspector& inspect) {
    const std::optional<Placement> placement =
        Extract(*this, impl_->file, file_name, relative_name, folder, inspect);
    if (written) *written = placement && placement->written;
    if (!placement) return false;
    file_name = placement->path;
    relative_name = GetFolderFilePath(file_name);
    return true;
}

std::shared_ptr<const PrivateFolder> KFbx::GetPrivateMediaFolder() const {
    return impl_->file.private_folder;
}

void KFbx::RedirectEmbeddedFile(TextView file_name, const KString& path) {
    impl_->file.targets_taken.emplace(TargetKey(path), 0);
    impl_->file.target_of_media[std::string(file_name)] = path;
}

}  // namespace zntkit
