#pragma once

#include "toolkit/object/weak_object.h"
#include "toolkit/readers/fbx/common/reader_base.h"

namespace zntkit {

namespace fbx7 {
// How version 7 writes what other generations write too.
extern const fbx::Dialect kDialect;
}  // namespace fbx7

class KFbxDocumentInfo;

// Reads FBX files of version 7, in which objects have ids and numbers come in typed arrays, into any
// document.
class KFbxReaderFbx7 final : public FbxReaderBase {
public:
    KFbxReaderFbx7(KFbxManager& manager, KFbxImporter& importer);
    ~KFbxReaderFbx7() override;

    using FbxReaderBase::FileOpen;
    // By the stream's name, or through a temporary copy.
    bool FileOpen(KFile& stream) override { return KFbxReader::FileOpen(stream); }

private:
    bool OpenProject(KFbx& file, const KString& path, KFbxFileHeaderInfo& header) override;
    bool FillOptions(fbx::ReadContext& context, bool parse_file) override;
    void DocumentPrepared(KFbxDocument& document) override;
    bool ReadSections(fbx::ReadContext& context) override;

    // Destroys the previous one.
    void KeepHeaderInfo(KFbxDocumentInfo* info);

    // The "SceneInfo" of the header, owned until the first read hands it over. The manager may destroy it
    // first.
    WeakObject<KFbxDocumentInfo> header_info_;
};

}  // namespace zntkit
