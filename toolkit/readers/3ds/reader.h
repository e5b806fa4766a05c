#pragma once

#include "toolkit/io/import/reader.h"
#include "toolkit/readers/3ds/chunks/context.h"
#include "toolkit/readers/3ds/options.h"

namespace zntkit {

namespace studio {
struct Model;
}

// Reads 3D Studio files. The chunk toolkit (chunks/ and records/) turns the file into plain records, and only
// when it has them all does conversion/ touch the scene.
class KFbxReader3DS : public KFbxReader {
public:
    using KFbxReader::KFbxReader;

    using KFbxReader::FileOpen;
    bool FileOpen(TextView name) override;
    bool IsFileOpen() const override { return file_ != nullptr; }

    Owned<KFbxStreamOptions> GetReadOptions(bool parse_file) override;
    // Without options it records an error but reads on, with those of the last read. Success closes the file.
    bool Read(KFbxDocument* document, KFbxStreamOptions* options) override;

protected:
    bool CloseFile() override;

private:
    void TakeOptions(const KFbxStreamOptions& options);
    bool BuildScene(KFbxScene& scene, studio::Model& model);
    bool ReleaseToolkitData();
    // Passes the toolkit's first error on as a message.
    bool FailAsToolkit();

    studio::Options options_;
    FtkContext context_;
    FtkFile* file_ = nullptr;
};

}  // namespace zntkit
