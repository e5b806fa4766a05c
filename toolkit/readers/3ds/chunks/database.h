#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/readers/3ds/chunks/chunk.h"

namespace zntkit {

struct FtkNameEntry {
    std::string name;
    FtkChunk* chunk = nullptr;
};

using FtkNameList = HookVector<FtkNameEntry>;

// The named objects, all together and by kind.
struct FtkObjectList {
    FtkNameList entries;
    HookVector<FtkChunk*> meshes, cameras, omni_lights, spot_lights;
};

// The key-frame nodes of one tag that have a header. An instance is listed as "name.instance".
struct FtkNodeList {
    FtkNameList entries;
    HookMap<std::string, FtkChunk*> first_by_name, first_by_header_name;
};

// The chunk tree of a file, which must stay open for as long as the database is queried. Each list is built
// when it is next needed after its flag was set.
struct FtkDatabase {
    explicit FtkDatabase(FtkContext& owner) : context(owner) {}

    FtkContext& context;
    std::unique_ptr<FtkChunk> top;
    bool objects_dirty = true;
    bool materials_dirty = true;
    bool nodes_dirty = true;
    FtkObjectList objects;
    FtkNameList materials;
    std::map<FtkTag, FtkNodeList> nodes;
};

// Loads the headers. A file that is open for writing loads nothing, and one of another kind only its root;
// neither is an error.
void FtkCreateDatabase(FtkFile& file, FtkDatabase& database);
// Back to a database that was never loaded.
void FtkReleaseDatabase(FtkDatabase& database);

// Whether a file that starts with the tag is a scene, a project or a material library.
bool FtkIsRootTag(FtkTag tag);
// False, with an error, unless the database is a scene or a project.
bool FtkRequireScene(FtkDatabase& database);

const FtkObjectList& FtkUpdateObjectList(FtkDatabase& database);
const FtkNameList& FtkUpdateMaterialList(FtkDatabase& database);
void FtkUpdateNodeList(FtkDatabase& database);
const FtkNodeList& FtkGetNodeList(FtkDatabase& database, FtkTag tag);

// Lookups take constant time, and answer null when nothing matches or an error is pending.

FtkChunk* FtkObjectByIndex(FtkDatabase& database, HookVector<FtkChunk*> FtkObjectList::*kind, int index);
FtkChunk* FtkMaterialChunkByIndex(FtkDatabase& database, int index);
FtkChunk* FtkNodeByIndex(FtkDatabase& database, int index, FtkTag tag);
// By the name in the list.
FtkChunk* FtkFindNodeByName(FtkDatabase& database, const std::string& name, FtkTag tag);
// By the name in the header, which instances share.
FtkChunk* FtkFindNodeChunk(FtkDatabase& database, const std::string& name, FtkTag tag);

}  // namespace zntkit
