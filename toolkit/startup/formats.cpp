/*
 * Describes the built-in file formats in constant tables and hands them to a plugin registry,
 * readers first and writers after. Readers are registered with a function that creates them, and
 * all such functions share one signature, which CreateReader supplies for any reader class. FBX
 * takes a detour through FbxReaderCreate, because one format is served by three reader classes.
 */
#include "toolkit/startup/formats.h"

#include <type_traits>

#include "toolkit/io/import/fbx_probe.h"
#include "toolkit/io/import/plugin_registry.h"
#include "toolkit/io/import/reader.h"
#include "toolkit/io/import/settings/format_settings.h"
#include "toolkit/readers/3ds/reader.h"
#include "toolkit/readers/collada/reader.h"
#include "toolkit/readers/fbx/v5/reader.h"
#include "toolkit/readers/fbx/v6/reader.h"
#include "toolkit/readers/fbx/v7/reader.h"
#include "toolkit/readers/obj/reader_obj.h"

namespace zntkit {
namespace {

// Adapts the two kinds of reader constructor, with and without the importer, to one function type.
// The choice must be made by if constexpr: the branch not taken is discarded, whereas an ordinary
// if would have to compile both calls.
template <class Reader>
std::unique_ptr<KFbxReader> CreateReader(KFbxManager& manager, KFbxImporter& importer, int /*sub_id*/) {
    if constexpr (std::is_constructible_v<Reader, KFbxManager&, KFbxImporter&>) {
        return std::make_unique<Reader>(manager, importer);
    } else {
        return std::make_unique<Reader>(manager);
    }
}

// The reader of FBX files before version 6.
constexpr KFbxReaderCreator kCreateFbx5 = CreateReader<KFbxReaderFbx>;

// Of version 6.
constexpr KFbxReaderCreator kCreateFbx6 = CreateReader<KFbxReaderFbx6>;

// Of version 7.
constexpr KFbxReaderCreator kCreateFbx7 = CreateReader<KFbxReaderFbx7>;

// Offers all three creators to ChooseFbxReader and returns what it gives back, so callers see a
// single FBX reader format.
std::unique_ptr<KFbxReader> FbxReaderCreate(KFbxManager& manager, KFbxImporter& importer, int /*sub_id*/) {
    return ChooseFbxReader({kCreateFbx5, kCreateFbx6, kCreateFbx7}, manager, importer);
}

constexpr KFbxFormatInfo kFbxFormat[] = {{"fbx", "FBX (*.fbx)", true}};
constexpr KFbxFormatInfo k3dsFormat[] = {{"3ds", "3D Studio 3DS (*.3ds)"}};
constexpr KFbxFormatInfo kObjFormat[] = {{"obj", "Zoruz OBJ (*.obj)"}};
constexpr KFbxFormatInfo kColladaFormat[] = {{"dae", "Collada DAE (*.dae)"}};
constexpr KFbxFormatInfo kDxfFormat[] = {{"dxf", "DXF (*.dxf)"}};

constexpr const char* kFbx6Versions[] = {"FBX6_R6", "FBX6_R5", "FBX6_R4", "FBX6_R3", "FBX6_R2", "FBX6_R1"};
constexpr const char* kFbx5Versions[] = {"FBX5_R1"};
// All five entries share the extension "fbx", so only the description tells them apart. The first
// three offer the same six version names, the last two a single one.
constexpr KFbxFormatInfo kFbxWriterFormats[] = {
    {"fbx", "FBX binary (*.fbx)", true, kFbx6Versions},
    {"fbx", "FBX ascii (*.fbx)", true, kFbx6Versions},
    {"fbx", "FBX encrypted (*.fbx)", true, kFbx6Versions},
    {"fbx", "FBX 5.0 binary (*.fbx)", true, kFbx5Versions},
    {"fbx", "FBX 5.0 ascii (*.fbx)", true, kFbx5Versions},
};

}  // namespace

void RegisterInternalPlugins(KFbxIOPluginRegistry& registry) {
    // The order of the four reader registrations decides their ids. A format inserted before OBJ,
    // for example, would move OBJ from 2 to 3.
    registry.RegisterReader(kFbxFormat, FbxReaderCreate, FbxReaderIOSettings);
    // Nested scenes get the version 5 creator directly, without going through ChooseFbxReader.
    registry.SetNestedSceneReader(kCreateFbx5);

    registry.RegisterReader(k3dsFormat, CreateReader<KFbxReader3DS>, Reader3dsIOSettings);

    registry.RegisterReader(kObjFormat, CreateReader<KFbxReaderObj>, ReaderObjIOSettings);

    registry.RegisterReader(kColladaFormat, CreateReader<KFbxReaderCollada>);

    registry.RegisterWriter(kFbxWriterFormats);
    // DXF is registered as a writer only; no reader above uses its table.
    registry.RegisterWriter(kDxfFormat);
    registry.RegisterWriter(k3dsFormat);
    registry.RegisterWriter(kObjFormat);
    registry.RegisterWriter(kColladaFormat);
}

}  // namespace zntkit
