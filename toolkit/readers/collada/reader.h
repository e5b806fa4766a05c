#pragma once

#include "platform/file_system.h"
#include "toolkit/io/import/reader.h"
#include "toolkit/readers/collada/reporter.h"

namespace zntkit {

// Reads Collada 1.4 documents into one take. Its error only says that a read failed; the reasons, and all
// warnings, go to the manager's notification list.
class KFbxReaderCollada : public KFbxReader {
public:
    explicit KFbxReaderCollada(KFbxManager& manager) : KFbxReader(manager), reporter_(manager) {}

    using KFbxReader::FileOpen;
    bool FileOpen(TextView name) override;
    bool IsFileOpen() const override { return file_ != nullptr; }

    Owned<KFbxStreamOptions> GetReadOptions(bool parse_file) override;
    // There must be options, but none of them is consulted.
    bool Read(KFbxDocument* document, KFbxStreamOptions* options) override;

protected:
    // Fails when nothing is open.
    bool CloseFile() override;

private:
    bool ReadDocument(KFbxScene& scene);

    platform::File file_;
    KString file_name_;
    collada::Reporter reporter_;
};

}  // namespace zntkit
