#pragma once

#include "toolkit/readers/fbx/common/read_context.h"

namespace zntkit::fbx {

struct ConnectionSyntax {
    std::string_view field_name = "Connect";
    // Only "OO", "PO" and "OP", and only the properties directly below an object.
    bool basic = false;
    // For two objects: the one that is to get the source in the destination's place, or null for none.
    KFbxObject* (*redirect)(const KFbxObject& source, KFbxObject& destination) = nullptr;
};

// Makes the connections of "Connections", but none twice and none that would put an object inside itself.
// Then each model that has attributes but no default one gets the first. Fails as ReadSection.
bool ReadConnections(ReadContext& context, const ConnectionSyntax& syntax);

}  // namespace zntkit::fbx
