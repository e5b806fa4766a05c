/*
 * Registers the classes of the import layer one by one, after the scene layer's own registration
 * function has run. Each line instantiates RegisterCreator for one class and depends on no
 * condition, so a repeated call goes through the whole list again and leaves it to
 * RegisterSceneClasses and RegisterCreator to accept what is already there.
 */
#include "toolkit/io/import/registration.h"

#include "toolkit/io/import/importer.h"
#include "toolkit/io/import/options/fbx_options.h"
#include "toolkit/io/import/options/format_options.h"
#include "toolkit/io/import/processors/shader_dependency.h"
#include "toolkit/io/import/processors/xref_copy.h"
#include "toolkit/io/import/settings/io_settings.h"
#include "toolkit/scene/registration.h"

namespace zntkit {

void RegisterImportClasses() {
    RegisterSceneClasses();

    // One line per class, in alphabetical order.
    RegisterCreator<KFbxIO>();
    RegisterCreator<KFbxIOSettings>();
    RegisterCreator<KFbxImporter>();
    RegisterCreator<KFbxProcessor>();
    RegisterCreator<KFbxProcessorShaderDependency>();
    RegisterCreator<KFbxProcessorXRefCopy>();
    RegisterCreator<KFbxProcessorXRefCopyUserLibrary>();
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
