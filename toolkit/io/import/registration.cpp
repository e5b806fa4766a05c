#include "toolkit/io/import/registration.h"

#include "toolkit/io/import/importer.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/io/import/options/format_options.h"
#include "toolkit/scene/registration.h"

namespace zntkit {

void RegisterImportClasses() {
    RegisterSceneClasses();

    // One line per class, in alphabetical order.
    RegisterCreator<KFbxIO>();
    RegisterCreator<KFbxImporter>();
    RegisterCreator<KFbxStreamOptions>();
    RegisterCreator<KFbxStreamOptions3dsReader>();
    RegisterCreator<KFbxStreamOptionsColladaReader>();
    RegisterCreator<KFbxStreamOptionsDxfReader>();
    RegisterCreator<KFbxStreamOptionsFbxReader>();
    RegisterCreator<KFbxStreamOptionsMotionReader>();
    RegisterCreator<KFbxStreamOptionsObjReader>();
    RegisterCreator<KFbxUIImporter>();
}

}  // namespace zntkit
