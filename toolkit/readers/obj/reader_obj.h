#pragma once

#include "platform/file_system.h"
#include "toolkit/io/import/reader.h"

namespace zntkit {

// Reads an OBJ file and its MTL libraries. Each group becomes a node with a mesh, in the order of their
// names, and each rational B-spline surface a node with a KFbxNurb.
class KFbxReaderObj : public KFbxReader {
public:
    using KFbxReader::KFbxReader;

    using KFbxReader::FileOpen;
    bool FileOpen(TextView name) override;
    bool IsFileOpen() const override { return file_ != nullptr; }

    Owned<KFbxStreamOptions> GetReadOptions(bool parse_file) override;
    // A fault inside the file fails the read without an error code.
    bool Read(KFbxDocument* document, KFbxStreamOptions* options) override;

protected:
    bool CloseFile() override;

private:
    platform::File file_;
    std::string file_name_;
};

}  // namespace zntkit
