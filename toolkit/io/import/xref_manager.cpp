/*
 * Turns references into paths on disk by trying candidate folders in a fixed order and stopping at
 * the first hit. GetResolvedUrl looks for one exact name, and GetFirstMatchingUrl lists folders
 * for a file that begins with a prefix. Both take a document's folders from GetFolders and then
 * turn to the projects, whose order in the vector is the search order. The path output also serves
 * as working storage, so a failed search can change it.
 */
#include "toolkit/io/import/xref_manager.h"

#include <utility>

#include "toolkit/core/ascii.h"
#include "toolkit/core/file_system.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/path.h"
#include "toolkit/io/file/format.h"
#include "toolkit/scene/document/document.h"
#include "toolkit/scene/document/document_info.h"

namespace zntkit {
namespace {

// The empty path passes for a folder, but names nothing that a URL could mean.
bool Exists(TextView path) {
    return !KFbxCleanPath(path).IsEmpty() && (KFbxFileExists(path) || KFbxFolderExists(path));
}

// An empty path has to come out empty, since GetFolders tests the result for that.
KString AsFolder(TextView path) {
    return WithTrailingSeparator(KFbxCleanPath(path));
}

// In the order of the search. A document without a URL has the empty folder, which is the current one.
std::vector<KString> GetFolders(const KFbxDocument* document) {
    // A null document gives no folders at all, unlike one without document info, which still gives
    // the current folder.
    if (!document) return {};
    const KFbxDocumentInfo* info = document->GetDocumentInfo();
    if (!info) return {KString()};

    std::vector<KString> folders;
    if (KString embedded = AsFolder(info->DocumentEmbeddedUrl.Get()); !embedded.IsEmpty())
        folders.push_back(std::move(embedded));
    // A URL of "/a/b.fbx" adds "/a/" and then "/a/b.fbm/". An empty URL adds only the empty
    // folder, as there is no file name to derive a media folder from.
    for (const KString& url : {info->DocumentUrl.Get(), info->SrcDocumentUrl.Get()}) {
        folders.push_back(AsFolder(KFbxExtractFolder(KFbxCleanPath(url))));
        if (!url.IsEmpty())
            folders.push_back(AsFolder(KFbxChangeFileExtension(url, fbx::kMediaFolderExtension)));
    }
    return folders;
}

}  // namespace

int KFbxXRefManager::FindProject(TextView name) const {
    for (int index = 0; index < GetXRefProjectCount(); ++index) {
        if (projects_[index].name.Compare(name) == 0) return index;
    }
    return -1;
}

bool KFbxXRefManager::AddXRefProject(TextView name, TextView url, TextView path) {
    Project project{name, url, KFbxCleanPath(path)};
    if (const int index = FindProject(name); index >= 0) {
        projects_[index] = std::move(project);
    } else {
        projects_.push_back(std::move(project));
    }
    return true;
}

bool KFbxXRefManager::RemoveXRefProject(TextView name) {
    const int index = FindProject(name);
    if (index >= 0) projects_.erase(projects_.begin() + index);
    return index >= 0;
}

const char* KFbxXRefManager::GetXRefProjectPath(int index) const {
    return IsValidIndex(index, projects_.size()) ? projects_[index].path.CStr() : nullptr;
}

const char* KFbxXRefManager::GetXRefProjectPath(TextView name) const {
    // For an unknown name FindProject gives -1, which the overload by index turns into null.
    return GetXRefProjectPath(FindProject(name));
}

int KFbxXRefManager::GetUrlCount(TextView urls) {
    return KString(urls).GetTokenCount(kUrlSeparator);
}

int KFbxXRefManager::GetUrlCount(const KFbxPropertyHandle& property) {
    return GetUrlCount(property.Get<KString>());
}

KString KFbxXRefManager::GetUrl(const KFbxPropertyHandle& property, int index) {
    return KFbxCleanPath(property.Get<KString>().GetToken(index, kUrlSeparator));
}

bool KFbxXRefManager::IsRelativeUrl(const KFbxPropertyHandle& property, int index) {
    return KFbxIsRelativePath(GetUrl(property, index));
}

KString KFbxXRefManager::MakeRelativeUrl(TextView folder, TextView url) {
    return KFbxGetRelativePath(AsFolder(folder), KFbxCleanPath(url));
}

bool KFbxXRefManager::FindFileInProjects(TextView name, KString& path) const {
    if (name.IsNull()) return false;
    // An absolute name is checked as it stands, and the projects play no part.
    if (!KFbxIsRelativePath(name)) {
        path = KFbxCleanPath(name);
        return Exists(path);
    }
    for (const Project& project : projects_) {
        if (const KString joined = KFbxPathJoin(project.path, name); Exists(joined)) {
            path = KFbxCleanPath(joined);
            return true;
        }
    }
    const KString bare_name = KFbxExtractFileName(name);
    // The length test ends the recursion. "maps/wood.png" is tried in every project first, then
    // again as "wood.png", whose bare name is no shorter. If that fails too, the path is left as
    // "wood.png".
    if (!bare_name.IsEmpty() && bare_name.View().size() < name.size())
        return FindFileInProjects(bare_name, path);
    path = KFbxCleanPath(name);
    return false;
}

bool KFbxXRefManager::GetResolvedUrl(TextView url, const KFbxDocument* document, KString& path) const {
    // The caller may resolve a path in place.
    const KString wanted = url.empty() ? KString() : KString(url);
    path = wanted;
    if (wanted.IsEmpty()) return false;

    if (KFbxIsRelativePath(wanted)) {
        for (const KString& folder : GetFolders(document)) {
            path = KFbxPathJoin(folder, wanted);
            if (Exists(path)) return true;
        }
        // Overwrites the last folder candidate, so after a failure the path holds the name as the
        // project search left it.
        return FindFileInProjects(wanted, path);
    }

    // Made relative, a path that climbs above its root would name the current folder.
    if (KFbxCleanPath(wanted).IsEmpty()) return false;
    // The path still holds the wanted URL from the assignment above, so a hit needs no further
    // copy.
    if (Exists(wanted)) return true;
    // Handles files that have moved along with their folders. For a document in "/a/" and a URL of
    // "/a/tex/w.png", the projects are searched for "tex/w.png" and then for "w.png".
    for (const KString& folder : GetFolders(document)) {
        if (FindFileInProjects(MakeRelativeUrl(folder, wanted), path)) return true;
    }
    // The searches have written to the path, so the URL asked for is put back.
    path = wanted;
    return false;
}

bool KFbxXRefManager::GetResolvedUrl(const KFbxPropertyHandle& property, int index, KString& path) const {
    // A property without an owner is resolved as if there were no document.
    const KFbxObject* owner = property.GetOwner();
    return GetResolvedUrl(GetUrl(property, index), owner ? owner->GetDocument() : nullptr, path);
}

bool KFbxXRefManager::FindMatchingFile(TextView folder, TextView prefix, TextView extension, KString& path) {
    // When there is no separator, npos + 1 wraps round to 0 and the whole prefix is the stem. For
    // "maps/wo" the start is 5, which gives the folder part "maps/" and the stem "wo".
    const std::size_t name_start = prefix.find_last_of("/\\") + 1;
    const std::string_view stem = prefix.substr(name_start);
    const KString joined = KFbxPathJoin(folder, prefix.substr(0, name_start));
    // With no folder from either argument the search runs in the current directory, named in full
    // so that the path found is too.
    const KString searched = joined.IsEmpty() ? KFbxGetCurrentDirectory() : KFbxGetFullPath(joined);

    KFbxDirectoryIterator entry;
    if (searched.IsEmpty() || !entry.Open(searched)) return false;
    do {
        const KString name = entry.GetFileName();
        // For a name shorter than the stem, substr gives just what there is and the comparison
        // fails. An empty stem matches every file.
        if (entry.IsDirectory() || !ascii::EqualsNoCase(name.View().substr(0, stem.size()), stem)) continue;
        // A null extension accepts all files, whereas an empty one is still compared.
        if (!extension.IsNull() && !ascii::EqualsNoCase(entry.GetExtension(), extension)) continue;
        path = KFbxPathJoin(searched, name);
        // With several matches, the directory's listing order decides which is taken.
        return true;
    } while (entry.Next());
    return false;
}

bool KFbxXRefManager::GetFirstMatchingUrl(TextView prefix, TextView extension, const KFbxDocument* document,
                                          KString& path) const {
    if (prefix.IsNull()) return false;
    // Lets callers pass ".png" or "png". FindMatchingFile doesn't strip the dot, so direct callers
    // must leave it out.
    if (extension.starts_with('.')) extension.remove_prefix(1);
    // An absolute prefix brings its own folder, so neither the document nor the projects are
    // consulted.
    if (!KFbxIsRelativePath(prefix)) return FindMatchingFile("", prefix, extension, path);

    // Without document info GetFolders would offer the current folder. This test keeps the prefix
    // search out of it, unlike GetResolvedUrl.
    if (document && document->GetDocumentInfo()) {
        for (const KString& folder : GetFolders(document)) {
            if (FindMatchingFile(folder, prefix, extension, path)) return true;
        }
    }
    for (const Project& project : projects_) {
        if (FindMatchingFile(project.path, prefix, extension, path)) return true;
    }
    return false;
}

}  // namespace zntkit
