#pragma once

#include "toolkit/readers/fbx/common/reader_base.h"

namespace zntkit {

namespace fbx5 {
// How version before 6 writes what other generations write too.
extern const fbx::Dialect kDialect;
}  // namespace fbx5

class KFbxStreamOptionsFbxReader;

// Reads FBX files before version 6, and the scenes of character poses in files of any version.
//
// There are two generations. Legacy files (KFbx::GetLegacyPropertyFlag) list their models at the top level,
// with materials and textures nested in them, and link them by name. From 5.8 on, files have "Definitions",
// "Objects" and "Connections".
class KFbxReaderFbx : public FbxReaderBase {
public:
    KFbxReaderFbx(KFbxManager& manager, KFbxImporter& importer);

    // These files state neither axes nor statistics, so the flags have nothing to ask for.
    using FbxReaderBase::FileOpen;
    bool FileOpen(TextView name, KFbxReaderOpenFlags /*flags*/) override { return FileOpen(name); }
    bool GetAxisInfo(KFbxAxisSystem& /*axes*/, KFbxUnitScale& /*unit*/) const override { return false; }
    bool GetStatistics(KFbxStatistics& /*statistics*/) const override { return false; }

    // Gives the file's summary, when it has one and can be written, the document information and the takes of
    // the options. Does nothing while a section is open. Always false.
    bool RewriteSummary(const KFbxStreamOptionsFbxReader& options);

protected:
    bool FillOptions(fbx::ReadContext& context, bool parse_file) override;
    void MainSectionOpened(KFbx& file) override;
    bool ReadSections(fbx::ReadContext& context) override;
};

}  // namespace zntkit
