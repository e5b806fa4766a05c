#pragma once

#include "toolkit/readers/fbx/common/reader_base.h"
#include "toolkit/readers/fbx/v6/models.h"

namespace zntkit {

namespace fbx6 {
// How version 6 writes what other generations write too.
extern const fbx::Dialect kDialect;
}  // namespace fbx6

// Reads FBX files of version 6, whose objects go by their full names and whose models hold their own
// geometry.
class KFbxReaderFbx6 : public FbxReaderBase {
public:
    KFbxReaderFbx6(KFbxManager& manager, KFbxImporter& importer);

protected:
    bool ReadSections(fbx::ReadContext& context) override;

private:
    fbx6::CameraPlacement last_camera_;
};

}  // namespace zntkit
