#pragma once

#include <memory>

#include "toolkit/core/math/unit_scale.h"
#include "toolkit/io/import/reader.h"
#include "toolkit/io/import/statistics.h"
#include "toolkit/readers/fbx/common/dialect.h"
#include "toolkit/scene/settings/axis_system.h"

namespace zntkit {

class KFbxImporter;

// What the readers of all FBX versions do alike: opening and closing, the options, and the frame of a read. A
// version supplies its dialect and the order of its sections.
class FbxReaderBase : public KFbxReader {
public:
    ~FbxReaderBase() override;

    bool FileOpen(TextView name) override;
    // The flags hold for later opens by name too.
    bool FileOpen(TextView name, KFbxReaderOpenFlags flags) override;
    bool FileOpen(KFile& stream) override;
    // Also after an open that failed.
    bool IsFileOpen() const override { return file_ != nullptr; }

    Owned<KFbxStreamOptions> GetReadOptions(bool parse_file) override;
    bool Read(KFbxDocument* document, KFbxStreamOptions* options) override;
    // Both work on the current block when the file has a section open, and ask for no password.
    Owned<KFbxStreamOptions> GetNestedReadOptions(KFbx& file) override;
    bool ReadNestedScene(KFbxScene& scene, KFbxStreamOptions& options, KFbx& file) override;

    KFbxVersion GetVersion() const override;
    KFbxCameraResolution GetDefaultRenderResolution() const override { return resolution_; }
    bool GetAxisInfo(KFbxAxisSystem& axes, KFbxUnitScale& unit) const override;
    bool GetStatistics(KFbxStatistics& statistics) const override;

protected:
    // The dialect must outlive the reader.
    FbxReaderBase(KFbxManager& manager, KFbxImporter& importer, const fbx::Dialect& dialect);

    bool CloseFile() override;

    // Opens the file at an absolute path, but none of its sections, and fills the importer's header record.
    virtual bool OpenProject(KFbx& file, const KString& path, KFbxFileHeaderInfo& header);
    // Fills new options from the file's summary or else, with `parse_file`, by scanning its content.
    virtual bool FillOptions(fbx::ReadContext& context, bool parse_file);
    // In a read: when it has opened the main section itself, and when it has cleared the scene, which it does
    // even if it is about to fail.
    virtual void MainSectionOpened(KFbx& /*file*/) {}
    virtual void DocumentPrepared(KFbxDocument& /*document*/) {}
    // The sections in this version's order, and the fix-ups of the scene after them.
    virtual bool ReadSections(fbx::ReadContext& context) = 0;

    KFbxImporter& GetImporter() const { return importer_; }
    // Null while none is open.
    KFbx* GetFile() const { return file_.get(); }

private:
    KFbx& PrepareToOpen();
    bool FinishOpen(bool opened);
    void ReadAxisInfo();
    void ReadStatistics();
    Owned<KFbxStreamOptions> QueryOptions(KFbx& file, bool parse_file);
    bool ReadDocument(KFbxDocument& document, KFbxStreamOptions* options, KFbx* file);
    bool FillDocument(KFbxDocument& document, KFbxStreamOptions* options, KFbx* file);
    bool EnterMainSection(KFbx& file, const KFbxStreamOptions& options);

    const fbx::Dialect& dialect_;
    KFbxImporter& importer_;
    std::unique_ptr<KFbx> file_;
    KFbxReaderOpenFlags open_flags_;
    KFbxCameraResolution resolution_;
    KFbxAxisSystem axis_system_ = KFbxAxisSystem::Predefined2;
    KFbxUnitScale system_unit_;
    std::optional<KFbxStatisticsFbx> statistics_;
};

}  // namespace zntkit
