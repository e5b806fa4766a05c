// A file gives the parent of a key-frame node by number; the motion records give it by name.
#pragma once

#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit {

// Stores the name of each node's parent below its header. When any node lacks an identifier, parents are
// taken to be positions among the nodes.
void FtkAssignParentNames(FtkDatabase& database);

// Every kind of node but that of the ambient light.
bool FtkIsHierarchyNodeTag(FtkTag tag);
// kFtkNoNodeId when it has none.
std::uint16_t FtkReadNodeId(FtkContext& context, FtkChunk& node);
// "name.instance" for an object node that has an instance name, else the name.
std::string FtkGetInstancedName(FtkContext& context, FtkChunk& node, const std::string& name);

// Empty for a null header, and for one without a parent.
std::string FtkGetParentName(FtkChunk* header);
void FtkPutParentName(FtkChunk& header, std::string name);

}  // namespace zntkit
