/*
 * Loads the chunk headers of a file as a tree and answers queries about its objects, materials and
 * key-frame nodes. Loading resets the database, reads the root and then the headers below it. A
 * lookup first has its list brought up to date, which rebuilds it if the dirty flag is set, and
 * only then tests for errors, so a failure while building yields null as well. The lists hold raw
 * pointers into the tree, which owns the chunks, so they are emptied whenever it is released.
 */
#include "toolkit/readers/3ds/chunks/database.h"

#include "toolkit/core/numbers.h"
#include "toolkit/readers/3ds/chunks/hierarchy.h"

namespace zntkit {
namespace {

using enum FtkError;
using enum FtkTag;

bool ReadTree(FtkDatabase& database, const FtkFile& file) {
    FtkContext& context = database.context;
    // A root that claims to end beyond the file is refused before its children are walked.
    if (database.top->GetEnd() > file.GetSize()) return FtkPushError(context, ERR_INVALID_CHUNK);
    if (FtkReadChildHeaders(context, *database.top)) FtkAssignParentNames(database);
    return !FtkErrorPending(context);
}

// The first chunk of the tag below the section, and the siblings after it that have the tag too.
FtkNameList ListEntries(FtkContext& context, FtkChunk* section, FtkTag entry_tag, FtkTag name_tag) {
    FtkNameList list;
    for (FtkChunk* entry = FtkFindChunk(section, entry_tag); entry; entry = FtkFindNextAlike(*entry))
        list.push_back({FtkTakeChunkData<std::string>(context, FtkFindChunk(entry, name_tag)), entry});
    // With an error pending the names can't be relied on, so the caller gets an empty list rather
    // than part of one.
    return FtkErrorPending(context) ? FtkNameList() : std::move(list);
}

// The tests are independent, so an object can be in more than one list or in none. The lists take
// the named object itself, not the mesh, camera or light chunk found in it.
void SortByKind(FtkObjectList& objects) {
    for (const auto& [name, object] : objects.entries) {
        if (FtkFindChunk(object, N_TRI_OBJECT)) objects.meshes.push_back(object);
        if (FtkFindChunk(object, N_CAMERA)) objects.cameras.push_back(object);
        if (FtkChunk* light = FtkFindChunk(object, N_DIRECT_LIGHT))
            (FtkFindChunk(light, DL_SPOTLIGHT) ? objects.spot_lights : objects.omni_lights).push_back(object);
    }
}

void AddNode(FtkContext& context, FtkNodeList& list, FtkChunk& node, FtkChunk& header) {
    const std::string header_name = FtkTakeChunkData<FtkNodeHeader>(context, &header).name;
    std::string name = FtkGetInstancedName(context, node, header_name);
    // try_emplace keeps the first node of a name, while entries takes every one. If two nodes
    // share the header name Box and the second is instance A, they are listed as Box and Box.A,
    // and Box in the header map leads to the first.
    list.first_by_header_name.try_emplace(header_name, &node);
    list.first_by_name.try_emplace(name, &node);
    list.entries.push_back({std::move(name), &node});
}

FtkChunk* GetEntry(const FtkDatabase& database, const FtkNameList& list, int index) {
    return !FtkErrorPending(database.context) && IsValidIndex(index, list.size()) ? list[index].chunk
                                                                                  : nullptr;
}

FtkChunk* FindNamed(const FtkDatabase& database, const HookMap<std::string, FtkChunk*>& chunks,
                    const std::string& name) {
    const auto found = chunks.find(name);
    return !FtkErrorPending(database.context) && found != chunks.end() ? found->second : nullptr;
}

}  // namespace

void FtkCreateDatabase(FtkFile& file, FtkDatabase& database) {
    if (file.GetMode() != FtkFile::Mode::kRead) return;
    FtkContext& context = database.context;
    // Comes after the mode test, so a file open for writing leaves the database as it was.
    FtkReleaseDatabase(database);
    database.top = std::make_unique<FtkChunk>();
    database.top->source_file = file.GetIndex();

    FtkSetCurrentFile(context, &file);
    FtkSeek(context, 0);
    if (!FtkReadChunkHeader(context, *database.top) || !FtkIsRootTag(database.top->tag)) return;
    // Pushed after the error that stopped the load, so the cause comes first in the stack.
    if (!ReadTree(database, file)) FtkPushError(context, ERR_CREATING_DATABASE);
}

void FtkReleaseDatabase(FtkDatabase& database) {
    database.objects = {};
    database.materials = {};
    database.nodes.clear();
    // Without the flags a later query would take the emptied lists for up to date and find nothing
    // in a new tree.
    database.objects_dirty = database.materials_dirty = database.nodes_dirty = true;
    database.top.reset();
}

bool FtkIsRootTag(FtkTag tag) {
    return tag == M3DMAGIC || tag == CMAGIC || tag == MLIBMAGIC;
}

bool FtkRequireScene(FtkDatabase& database) {
    if (!database.top) return FtkPushError(database.context, ERR_INVALID_DATABASE);
    const FtkTag tag = database.top->tag;
    return tag == M3DMAGIC || tag == CMAGIC || FtkPushError(database.context, ERR_WRONG_DATABASE);
}

const FtkObjectList& FtkUpdateObjectList(FtkDatabase& database) {
    if (database.objects_dirty) {
        FtkChunk* section = FtkFindChunk(database.top.get(), MDATA);
        // Empties the lists by kind too, since SortByKind only appends.
        database.objects = {};
        database.objects.entries = ListEntries(database.context, section, NAMED_OBJECT, NAMED_OBJECT);
        SortByKind(database.objects);
        database.objects_dirty = false;
    }
    return database.objects;
}

const FtkNameList& FtkUpdateMaterialList(FtkDatabase& database) {
    if (database.materials_dirty) {
        FtkChunk* section = FtkFindChunk(database.top.get(), MDATA);
        // The fallback is for a material library, whose root has this tag.
        if (!section) section = FtkFindChunk(database.top.get(), MLIBMAGIC);
        database.materials = ListEntries(database.context, section, MAT_ENTRY, MAT_NAME);
        database.materials_dirty = false;
    }
    return database.materials;
}

void FtkUpdateNodeList(FtkDatabase& database) {
    if (!database.nodes_dirty) return;
    database.nodes.clear();
    const FtkChunk* section = FtkFindChunk(database.top.get(), KFDATA);
    for (FtkChunk* node = section ? section->children.get() : nullptr; node; node = node->sibling.get()) {
        // Relies on the tags of the listed node kinds lying between these two.
        if (node->tag < AMBIENT_NODE_TAG || node->tag > SPOTLIGHT_NODE_TAG) continue;
        if (FtkChunk* header = FtkFindChild(node, NODE_HDR))
            AddNode(database.context, database.nodes[node->tag], *node, *header);
    }
    database.nodes_dirty = false;
}

const FtkNodeList& FtkGetNodeList(FtkDatabase& database, FtkTag tag) {
    FtkUpdateNodeList(database);
    // Makes an empty list for a tag without nodes, so there is always one to refer to.
    return database.nodes[tag];
}

// The member pointer picks the list, for example &FtkObjectList::cameras.
FtkChunk* FtkObjectByIndex(FtkDatabase& database, HookVector<FtkChunk*> FtkObjectList::*kind, int index) {
    const HookVector<FtkChunk*>& objects = FtkUpdateObjectList(database).*kind;
    return !FtkErrorPending(database.context) && IsValidIndex(index, objects.size()) ? objects[index]
                                                                                     : nullptr;
}

FtkChunk* FtkMaterialChunkByIndex(FtkDatabase& database, int index) {
    const bool is_library = database.top && database.top->tag == MLIBMAGIC;
    // FtkRequireScene would push an error for a library, so libraries go round it. A database
    // without a tree still goes there and gets ERR_INVALID_DATABASE.
    if (!is_library && !FtkRequireScene(database)) return nullptr;
    return GetEntry(database, FtkUpdateMaterialList(database), index);
}

FtkChunk* FtkNodeByIndex(FtkDatabase& database, int index, FtkTag tag) {
    return GetEntry(database, FtkGetNodeList(database, tag).entries, index);
}

FtkChunk* FtkFindNodeByName(FtkDatabase& database, const std::string& name, FtkTag tag) {
    return FindNamed(database, FtkGetNodeList(database, tag).first_by_name, name);
}

// For an instance listed as Box.A the name to give is Box, and the answer is the first node with
// that header name.
FtkChunk* FtkFindNodeChunk(FtkDatabase& database, const std::string& name, FtkTag tag) {
    return FindNamed(database, FtkGetNodeList(database, tag).first_by_header_name, name);
}

}  // namespace zntkit
