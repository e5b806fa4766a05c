/*
 * Turns the parent numbers of key-frame nodes into parent names, stored in the chunk tree. It
 * first lists the nodes with their full names, then indexes them by number, and only then writes
 * to the headers, so an error pending after the listing leaves the parent names as they were. The
 * list must not change meanwhile, since the index points into it.
 */
#include "toolkit/readers/3ds/chunks/hierarchy.h"

#include <algorithm>

namespace zntkit {
namespace {

using enum FtkTag;

struct Entry {
    FtkChunk* header;
    std::string name;
    std::uint16_t id;
    std::uint16_t parent_id;
};

using EntriesById = HookMap<std::size_t, const Entry*>;

HookVector<Entry> ListEntries(FtkContext& context, const FtkChunk& section) {
    HookVector<Entry> entries;
    for (FtkChunk* node = section.children.get(); node; node = node->sibling.get()) {
        // Nodes without a header are left out, so they don't count when parents are positions.
        FtkChunk* header = FtkIsHierarchyNodeTag(node->tag) ? FtkFindChunk(node, NODE_HDR) : nullptr;
        if (!header) continue;
        const auto fields = FtkTakeChunkData<FtkNodeHeader>(context, header);
        entries.push_back({header, FtkGetInstancedName(context, *node, fields.name),
                           FtkReadNodeId(context, *node), fields.parent_id});
    }
    return entries;
}

// One missing identifier switches all entries to positions: with identifiers 5, none and 7, the
// keys are 0, 1 and 2. Of entries with the same identifier the first is kept, as try_emplace
// doesn't replace.
EntriesById IndexEntries(const HookVector<Entry>& entries) {
    const bool renumber = std::any_of(entries.begin(), entries.end(),
                                      [](const Entry& entry) { return entry.id == kFtkNoNodeId; });
    EntriesById by_id;
    for (std::size_t i = 0; i < entries.size(); ++i)
        by_id.try_emplace(renumber ? i : entries[i].id, &entries[i]);
    return by_id;
}

// kFtkNoNodeId marks the top and never matches, and an unknown number gives null, so such a node
// is given no parent name.
const Entry* FtkFindHierarchyEntry(const EntriesById& entries, std::uint16_t id) {
    const auto found = entries.find(id);
    return id != kFtkNoNodeId && found != entries.end() ? found->second : nullptr;
}

// A chunk that is present but has no data is left untouched; only a loaded value is replaced.
void SetParentName(FtkChunk& header, const std::string& name) {
    FtkChunk* present = FtkFindChunk(&header, PARENT_NAME);
    if (!present) {
        FtkPutParentName(header, name);
    } else if (present->data.has_value()) {
        present->data = name;
    }
}

}  // namespace

void FtkAssignParentNames(FtkDatabase& database) {
    const FtkChunk* section = FtkFindChunk(database.top.get(), KFDATA);
    if (!section) return;
    const HookVector<Entry> entries = ListEntries(database.context, *section);
    if (FtkErrorPending(database.context)) return;

    const EntriesById by_id = IndexEntries(entries);
    for (const Entry& entry : entries) {
        if (const Entry* parent = FtkFindHierarchyEntry(by_id, entry.parent_id))
            SetParentName(*entry.header, parent->name);
    }
}

bool FtkIsHierarchyNodeTag(FtkTag tag) {
    return tag >= OBJECT_NODE_TAG && tag <= SPOTLIGHT_NODE_TAG;
}

std::uint16_t FtkReadNodeId(FtkContext& context, FtkChunk& node) {
    std::uint16_t id = kFtkNoNodeId;
    FtkTakeChunkData(context, FtkFindChunk(&node, NODE_ID), id);
    return id;
}

std::string FtkGetInstancedName(FtkContext& context, FtkChunk& node, const std::string& name) {
    // Only object nodes take an instance name: "Box" with instance "2" becomes "Box.2".
    if (node.tag != OBJECT_NODE_TAG) return name;
    const auto instance = FtkTakeChunkData<std::string>(context, FtkFindChild(&node, INSTANCE_NAME));
    return instance.empty() ? name : name + '.' + instance;
}

std::string FtkGetParentName(FtkChunk* header) {
    const FtkChunk* chunk = FtkFindChunk(header, PARENT_NAME);
    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type.
    const std::string* name = chunk ? std::any_cast<std::string>(&chunk->data) : nullptr;
    return name ? *name : std::string();
}

void FtkPutParentName(FtkChunk& header, std::string name) {
    auto chunk = std::make_unique<FtkChunk>(PARENT_NAME);
    chunk->data = std::move(name);
    FtkInsertChildChunk(header, std::move(chunk));
}

}  // namespace zntkit
