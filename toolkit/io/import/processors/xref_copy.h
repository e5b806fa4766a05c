#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/io/import/processors/processor.h"

namespace zntkit {

// Copies the files that objects refer to into one folder. A relative URL keeps its folders there, unless they
// lead outside; any other file goes by its bare name. Within one run, a name that another file was copied to
// gets a number before its extension. A failed copy is logged, and its URL stays as it was.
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
    // Without it, a copy of the source's size and time is left alone.
    TypedProperty<bool> ForceCopy;
    TypedProperty<bool> CopyFileTimes;

    // Creates the output folder, and starts a run.
    bool BeginProcess() override;
    bool ProcessObject(KFbxObject& object) override;
    virtual bool ValidPropertyForXRefCopy(const KFbxObject& object, const KFbxPropertyHandle& property) const;

    void SetMissingFileHandler(MissingFileHandler handler) { missing_file_handler_ = std::move(handler); }
    // Each property with the value before its first update. An entry is good while its object lives.
    const UpdateRecord& GetUpdatedProperties() const { return updated_; }

protected:
    bool ConstructProperties(bool force) override;

private:
    void CopyFilesOf(const KFbxPropertyHandle& property);
    // Answers the URL to keep.
    KString CopyUrl(const KFbxPropertyHandle& property, const KString& written_url);
    // The name in the output folder that the source's copy has in this run.
    KString NameOfCopy(const KString& wanted, const KString& source);
    bool CopyIfNeeded(const KString& destination, const KString& source) const;
    void ReportFailedCopy(const KFbxPropertyHandle& property, const KString& destination,
                          const KString& source) const;
    void Track(const KFbxPropertyHandle& property, const KString& previous_value);

    UpdateRecord updated_;
    MissingFileHandler missing_file_handler_;
    // Of this run: the name given to each source, and for each name taken, the numbers tried after it.
    std::unordered_map<std::string, KString> name_of_source_;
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
