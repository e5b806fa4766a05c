#pragma once

#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/io/import/processors/processor.h"
#include "toolkit/io/import/processors/scratch_files.h"
#include "toolkit/io/import/xref_manager.h"

namespace zntkit {

// Copies the shader descriptions of binding tables, and all that they include, side by side into one folder.
// The copies include each other, and the table's "DescAbsoluteURL" lists them, its own files first.
class KFbxProcessorShaderDependency : public KFbxProcessor {
    ZNT_OBJECT(KFbxProcessorShaderDependency)

    struct Include {
        KString statement;  // from "#include" to the closing mark
        KString path;
    };

    // When empty, it is set to a new folder among the temporary files.
    TypedProperty<KString> RootProcessPath;
    // Removes the files and folders that this processor created, and no others.
    TypedProperty<bool> CleanupOnDestroy;
    // Kept for callers; the search doesn't use it.
    TypedProperty<KString> AdditionalIncludePaths;

    // True for an object that is no binding table. A failure leaves the table as it was.
    bool ProcessObject(KFbxObject& object) override;

    // Appends one record for each statement. False when the file is too large, or a name isn't in the
    // projects.
    virtual bool GetIncludes(const KString& file, std::vector<Include>& includes,
                             const KFbxXRefManager& projects) const;
    // Writes the source's text to the copy with the statements naming the copies; false when one has none.
    virtual bool RewriteIncludes(const KString& source, const KString& copy,
                                 const std::vector<Include>& includes) const;

protected:
    bool ConstructProperties(bool force) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    bool PrepareFolder();
    bool ProcessFile(const KString& source, int depth);

    ScratchFiles created_;
    // Of the table in hand: the copy of each source, and the sources in the order in which they were met.
    HookMap<KString, KString> copies_;
    std::vector<KString> sources_;
    // The folders of the files that are being processed, outermost first.
    KFbxXRefManager search_folders_;
};

}  // namespace zntkit
