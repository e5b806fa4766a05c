#pragma once

#include <vector>

#include "toolkit/io/file/xref_paths.h"
#include "toolkit/object/manager.h"

namespace zntkit {

inline constexpr char kUrlSeparator[] = "|";

inline constexpr char kConfigurationProject[] = "ConfigurationProject";
inline constexpr char kLocalizationProject[] = "LocalizationProject";

// Finds the files that objects refer to. It searches the folders of a document (that of its embedded media,
// its own, its ".fbm" folder, and the last two again for the file it was read from), then those of named
// projects.
class KFbxXRefManager : public ManagerService, public KFbxXRefPaths {
public:
    // Projects. Adding under a name that is taken replaces that project in its place.

    bool AddXRefProject(TextView name, TextView url, TextView path);
    bool AddXRefProject(TextView name, TextView path) { return AddXRefProject(name, "", path); }
    bool RemoveXRefProject(TextView name);
    void RemoveAllXRefProjects() { projects_.clear(); }
    int GetXRefProjectCount() const { return static_cast<int>(projects_.size()); }
    // Cleaned; null when there is no such project. Good until the projects change.
    const char* GetXRefProjectPath(int index) const;
    const char* GetXRefProjectPath(TextView name) const override;

    // The value of a property lists its URLs with "|" between them.

    static int GetUrlCount(TextView urls);
    static int GetUrlCount(const KFbxPropertyHandle& property);
    // Cleaned; empty for an index out of range.
    static KString GetUrl(const KFbxPropertyHandle& property, int index);
    static bool IsRelativeUrl(const KFbxPropertyHandle& property, int index);
    static KString MakeRelativeUrl(TextView folder, TextView url);

    // Searches. A document may be null.

    // True when the URL leads to a file or a folder. Otherwise `path` is what was last looked for.
    bool GetResolvedUrl(TextView url, const KFbxDocument* document, KString& path) const;
    // With the document of the property's owner.
    bool GetResolvedUrl(const KFbxPropertyHandle& property, int index, KString& path) const;
    // A relative name that no project holds is tried again without its folders.
    bool FindFileInProjects(TextView name, KString& path) const;

    // The first file whose name begins with the prefix and, unless it is null, has the extension. Both ignore
    // letter case; the prefix may lead through folders.
    bool GetFirstMatchingUrl(TextView prefix, TextView extension, const KFbxDocument* document,
                             KString& path) const;
    static bool FindMatchingFile(TextView folder, TextView prefix, TextView extension, KString& path);

private:
    struct Project {
        KString name;
        KString url;
        KString path;
    };

    // -1 when there is none.
    int FindProject(TextView name) const;

    std::vector<Project> projects_;
};

}  // namespace zntkit
