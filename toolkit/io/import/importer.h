#pragma once

#include <memory>

#include "toolkit/core/math/unit_scale.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/import/io.h"
#include "toolkit/io/import/reader.h"
#include "toolkit/io/import/statistics.h"
#include "toolkit/scene/document/document_info.h"
#include "toolkit/scene/document/take_info.h"
#include "toolkit/scene/settings/axis_system.h"

namespace zntkit {

class KFbxStreamOptionsFbxReader;

// Brings one file into a document: SetFileFormat, Initialize, Import. A failure leaves its reason in the
// error object.
class KFbxImporter : public KFbxIO {
    ZNT_OBJECT(KFbxImporter)

    KFbxImporter();

    // A reader id of the manager's registry, for the next open. It starts as that of FBX.
    void SetFileFormat(int reader_id) { file_format_ = reader_id; }
    int GetFileFormat() const { return file_format_; }
    bool IsFbxFormat() const;

    // Both forget the previous file, and are true when a reader has opened the new one.
    bool Initialize(TextView file_name) override;
    virtual bool Initialize(std::unique_ptr<KFile> stream);
    virtual KFile* GetStream() const { return stream_.get(); }

    // Options to change and hand to Import; null on failure.
    Owned<KFbxStreamOptions> GetImportOptions(bool without_parsing = false);
    // Without options, the reader's defaults apply. The file stays open.
    bool Import(KFbxDocument* document, KFbxStreamOptions* options = nullptr);

    // The same two steps for a scene in the current block of an FBX file that the caller has open.
    Owned<KFbxStreamOptions> GetFbxReadOptions(KFbx* file);
    bool ImportFromFbxObject(KFbxDocument* document, KFbxStreamOptions* options, KFbx* file);

    // Known once the file is open. FBX readers fill the header information themselves.
    KFbxFileHeaderInfo& GetFileHeaderInfo() { return header_info_; }
    KFbxVersion GetFileVersion() const { return version_; }
    const KFbxAxisSystem& GetAxisSystem() const { return axis_system_; }
    const KFbxUnitScale& GetSystemUnit() const { return system_unit_; }
    const KFbxStatistics& GetStatistics() const { return statistics_; }

    // Known once the options of an FBX file were read.
    const HookVector<KFbxTakeInfo>& GetTakeInfos() const { return take_infos_; }
    const KString& GetActiveTakeName() const { return current_take_name_; }
    const KFbxDocumentInfo* GetSceneInfo() const { return scene_info_.Get(); }

protected:
    ~KFbxImporter() override;

    void Construct(const KFbxObject* source) override;
    void Destruct(bool recursive, bool dependents) override;

private:
    void Reset() noexcept;
    void ReleaseReader() noexcept;
    void DestroySceneInfo() noexcept;
    bool OpenReader(std::unique_ptr<KFile> stream);
    bool OpenFile();
    bool DescribeFile();
    void KeepFindings(const KFbxStreamOptionsFbxReader& options);
    Owned<KFbxStreamOptions> MakeDefaultOptions();
    void CompleteDocumentInfo(KFbxDocument& document) const;
    std::unique_ptr<KFbxReader> CreateNestedSceneReader();

    int file_format_ = -1;
    std::unique_ptr<KFile> stream_;
    std::unique_ptr<KFbxReader> reader_;
    KFbxAxisSystem axis_system_ = KFbxAxisSystem::Predefined2;
    KFbxUnitScale system_unit_ = KFbxUnitScale::Centimeter;
    KFbxStatistics statistics_;
    KFbxVersion version_;
    KFbxFileHeaderInfo header_info_;
    bool options_read_ = false;
    HookVector<KFbxTakeInfo> take_infos_;
    KString current_take_name_;
    WeakObject<KFbxDocumentInfo> scene_info_;
};

// An importer that differs only in its class.
class KFbxUIImporter : public KFbxImporter {
    ZNT_OBJECT(KFbxUIImporter)
};

}  // namespace zntkit
