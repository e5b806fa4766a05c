#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/io/import/processors/processor.h"

namespace zntkit {

// Copies the files that objects refer to into one folder. A relative URL keeps its folders there, unless they
// lead outside; any other file goes by its bare name. A copy never replaces a file that the run didn't write:
// a file that the objects refer to where it lies in the folder keeps its name, whatever the order in which
// they refer to it, and a copy whose name another file holds there, or that another copy of the run took,
// gets a number before its extension. A file there that holds the source's bytes is taken for its copy and
// left as it is, and so, without ForceCopy, is one of the source's size and time. A failed copy is logged,
// and its URL stays as it was.
class KFbxProcessorXRefCopy : public KFbxProcessor {
    ZNT_OBJECT(KFbxProcessorXRefCopy)

    struct UpdatedProperty {
        KFbxPropertyHandle property;
        KString previous_value;
    };
    using UpdateRecord = std::map<const KFbxObject*, std::vector<UpdatedProperty>>;
    using MissingFileHandler = std::function<void(const KString& url, const KFbxPropertyHandle& property)>;

    TypedProperty<KString> OutputDirectory;
    // Whether the properties are pointed at the copies.
    TypedProperty<bool> UpdateProperties;
    TypedProperty<bool> TrackUpdatedProperties;
    // Without it, a copy of the source's size and time is left alone, one of an earlier run too; with it,
    // only one that holds the source's bytes.
    TypedProperty<bool> ForceCopy;
    TypedProperty<bool> CopyFileTimes;

    // Creates the output folder, and starts a run.
    bool BeginProcess() override;
    // Both hold the names of the files that lie in the output folder already before they name any copy: the
    // one for the object's references, the other for those of every member.
    bool ProcessObject(KFbxObject& object) override;
    bool ProcessCollection(const KFbxCollection& collection) override;
    virtual bool ValidPropertyForXRefCopy(const KFbxObject& object, const KFbxPropertyHandle& property) const;

    void SetMissingFileHandler(MissingFileHandler handler) { missing_file_handler_ = std::move(handler); }
    // Each property with the value before its first update. An entry is good while its object lives.
    const UpdateRecord& GetUpdatedProperties() const { return updated_; }

protected:
    bool ConstructProperties(bool force) override;

private:
    // How a source reaches the name that it has in the output folder.
    enum class Placement {
        kInPlace,      // it lies there itself
        kEarlierCopy,  // a copy of the same bytes, or of the same size and time, lies there, which stays
        kNewCopy,      // the run found no file there, and copies the source there
    };
    struct Copy {
        KString name;
        Placement placement;
    };

    template <class Visit>
    void ForEachCopiedProperty(const KFbxObject& object, Visit visit) const;
    void HoldNamesInPlace(const KFbxObject& object);
    void CopyFilesOf(const KFbxPropertyHandle& property);
    // The file that the URL leads to, if any.
    bool Resolve(const KFbxPropertyHandle& property, const KString& url, KString& source) const;
    // Answers the URL to keep.
    KString CopyUrl(const KFbxPropertyHandle& property, const KString& written_url);
    KString Destination(const KString& name) const;
    bool IsInPlace(const KString& name, const KString& source) const;
    // What the source may find at that name, if the name isn't another file's.
    std::optional<Placement> PlacementAt(const KString& name, const KString& source) const;
    // Where the source's copy goes in this run.
    const Copy& PlaceCopy(const KString& wanted, const KString& source);
    const Copy& Hold(const KString& source, const KString& name, Placement placement);
    bool CopyIfNeeded(const KString& destination, const KString& source, Placement placement) const;
    void ReportFailedCopy(const KFbxPropertyHandle& property, const KString& destination,
                          const KString& source) const;
    void Track(const KFbxPropertyHandle& property, const KString& previous_value);

    UpdateRecord updated_;
    MissingFileHandler missing_file_handler_;
    // Of this run: where each source went, and for each name taken, the numbers tried after it.
    std::unordered_map<std::string, Copy> copy_of_source_;
    std::unordered_map<std::string, int> namesakes_;
};

// Leaves out the assets that belong to system libraries.
class KFbxProcessorXRefCopyUserLibrary : public KFbxProcessorXRefCopy {
    ZNT_OBJECT(KFbxProcessorXRefCopyUserLibrary)

    TypedProperty<bool> CopyAllAssets;
    // Without it, a relative URL must resolve within the folders of the object's own document.
    TypedProperty<bool> CopyExternalAssets;
    TypedProperty<bool> CopyAbsoluteUrlAssets;

    // The property's first URL decides.
    bool ValidPropertyForXRefCopy(const KFbxObject& object,
                                  const KFbxPropertyHandle& property) const override;

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
